"""Reads a DXF drawing of this host with an outside DXF library, as a user's script would, and checks that the
library takes it without a complaint and finds in it what the host listed of its database.

    check_drawing.py DRAWING LISTING

LISTING holds what entity_listing printed for DRAWING. Every difference is printed; the exit status is 1 when there
is one.
"""

import json
import logging
import math
import sys

import ezdxf
from ezdxf.entities import Dictionary
from ezdxf.math import Vec3
from ezdxf.tools.text import plain_mtext

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402

POINT_TOLERANCE = 1e-9
NUMBER_TOLERANCE = 1e-9


class Findings:
    def __init__(self, drawing):
        self.drawing = drawing
        self.count = 0

    def add(self, message):
        self.count += 1
        print(f"{self.drawing}: {message}")


class ErrorLog(logging.Handler):
    """Keeps what the library logs as an error while it reads or draws."""

    def __init__(self):
        super().__init__(logging.ERROR)
        self.messages = []

    def emit(self, record):
        self.messages.append(record.getMessage())


def distance(a, b):
    return math.dist(tuple(a), tuple(b))


class EntityCheck:
    """Compares one listed entity with what the library read under its handle."""

    def __init__(self, listed, entity, findings):
        self.listed = listed
        self.entity = entity
        self.findings = findings
        self.name = f"{listed['kind']} {listed['handle']}"

    def fail(self, what, found, expected):
        self.findings.add(f"{self.name}: {what} is {found!r}, the host has {expected!r}")

    def same(self, what, found, expected):
        if found != expected:
            self.fail(what, found, expected)

    def number(self, what, found, expected):
        if not math.isclose(found, expected, rel_tol=NUMBER_TOLERANCE, abs_tol=NUMBER_TOLERANCE):
            self.fail(what, found, expected)

    def point(self, what, found, expected):
        if distance(found, expected) > POINT_TOLERANCE:
            self.fail(what, tuple(found), tuple(expected))

    def angle(self, what, degrees, radians):
        # The library gives degrees; a whole turn either way is the same angle.
        difference = math.remainder(math.radians(degrees) - radians, math.tau)
        if abs(difference) > NUMBER_TOLERANCE:
            self.fail(what + " (degrees)", degrees, math.degrees(radians))

    def points(self, what, found, expected, compare=None):
        compare = compare or self.point
        if len(found) != len(expected):
            return self.fail(f"the number of {what}", len(found), len(expected))
        for index, (a, b) in enumerate(zip(found, expected)):
            compare(f"{what}[{index}]", a, b)

    def numbers(self, what, found, expected):
        self.points(what, list(found), expected, self.number)

    def to_world(self, point):
        return self.entity.ocs().to_wcs(Vec3(point))

    def common(self):
        dxf = self.entity.dxf
        if not dxf.is_supported("layer"):
            # The reader keeps a record of a kind that it does not know as it stands, and its fields unread.
            return self.same("the kind", self.entity.dxftype(), self.listed["kind"])
        self.same("the kind", self.entity.dxftype(), self.listed["kind"])
        self.same("the layer", dxf.get("layer", "0"), self.listed["layer"])
        self.same("the colour", dxf.get("color", 256), self.listed["colorIndex"])
        if self.listed["rgb"] >= 0:
            self.same("the true colour", dxf.get("true_color"), self.listed["rgb"])
        self.same("the linetype", dxf.get("linetype", "BYLAYER").casefold(), self.listed["linetype"].casefold())
        self.same("the lineweight", dxf.get("lineweight", -1), self.listed["lineweight"])

    def kind(self):
        check = getattr(self, "check_" + self.entity.dxftype().lower(), None)
        if check and self.entity.dxf.is_supported("layer"):
            check(self.entity.dxf, self.listed)

    def check_line(self, dxf, listed):
        self.point("the start", dxf.start, listed["start"])
        self.point("the end", dxf.end, listed["end"])

    def check_circle(self, dxf, listed):
        self.point("the centre", self.to_world(dxf.center), listed["center"])
        self.number("the radius", dxf.radius, listed["radius"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])

    def check_arc(self, dxf, listed):
        self.check_circle(dxf, listed)
        for what, angle in (("start", dxf.start_angle), ("end", dxf.end_angle)):
            radians = math.radians(angle)
            on_arc = Vec3(dxf.center) + Vec3(math.cos(radians), math.sin(radians), 0) * dxf.radius
            self.point(f"the {what} point", self.to_world(on_arc), listed[what])

    def check_ellipse(self, dxf, listed):
        self.point("the centre", dxf.center, listed["center"])
        self.point("the major axis", dxf.major_axis, listed["majorAxis"])
        self.number("the ratio", dxf.ratio, listed["ratio"])
        self.number("the start parameter", dxf.get("start_param", 0), listed["startParam"])
        self.number("the end parameter", dxf.get("end_param", math.tau), listed["endParam"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])

    def check_point(self, dxf, listed):
        self.point("the position", dxf.location, listed["position"])

    def check_spline(self, dxf, listed):
        spline = self.entity
        self.same("the degree", dxf.degree, listed["degree"])
        self.same("the rational flag", bool(dxf.flags & spline.RATIONAL), listed["rational"])
        self.same("the periodic flag", bool(dxf.flags & spline.PERIODIC), listed["periodic"])
        self.points("control points", list(spline.control_points), listed["controlPoints"])
        self.numbers("knots", spline.knots, listed["knots"])
        if listed["rational"]:
            self.numbers("weights", spline.weights, listed["weights"])

    def check_lwpolyline(self, dxf, listed):
        polyline = self.entity
        elevation = dxf.get("elevation", 0)
        vertices = list(polyline.get_points("xyseb"))
        self.points("vertices", [self.to_world((x, y, elevation)) for x, y, *_ in vertices], listed["points"])
        self.numbers("start widths", [vertex[2] for vertex in vertices], listed["startWidths"])
        self.numbers("end widths", [vertex[3] for vertex in vertices], listed["endWidths"])
        self.numbers("bulges", [vertex[4] for vertex in vertices], listed["bulges"])
        self.same("the closed flag", polyline.closed, listed["closed"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])

    def check_polyline(self, dxf, listed):
        polyline = self.entity
        vertices = list(polyline.vertices)
        if polyline.is_3d_polyline:
            points = [vertex.dxf.location for vertex in vertices]
        else:
            elevation = Vec3(dxf.get("elevation", (0, 0, 0))).z
            points = [self.to_world((vertex.dxf.location.x, vertex.dxf.location.y, elevation)) for vertex in vertices]
        self.points("vertices", points, listed["points"])
        self.numbers("bulges", [vertex.dxf.get("bulge", 0) for vertex in vertices], listed["bulges"])
        self.same("the closed flag", polyline.is_closed, listed["closed"])

    def check_insert(self, dxf, listed):
        self.same("the block", dxf.name, listed["block"])
        self.point("the position", self.to_world(dxf.insert), listed["position"])
        scale = (dxf.get("xscale", 1), dxf.get("yscale", 1), dxf.get("zscale", 1))
        self.point("the scale", scale, listed["scale"])
        self.angle("the rotation", dxf.get("rotation", 0), listed["rotation"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])

    def check_text(self, dxf, listed):
        self.same("the string", dxf.text, listed["string"])
        self.point("the position", self.to_world(dxf.insert), listed["position"])
        self.number("the height", dxf.height, listed["height"])
        self.angle("the rotation", dxf.get("rotation", 0), listed["rotation"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])

    def check_mtext(self, dxf, listed):
        self.same("the string", self.entity.plain_text(), shown(listed["string"]))
        self.point("the position", dxf.insert, listed["position"])
        self.number("the height", dxf.char_height, listed["height"])
        self.point("the normal", dxf.get("extrusion", (0, 0, 1)), listed["normal"])


    def check_multileader(self, dxf, listed):
        context = self.entity.context
        leaders = list(context.leaders)
        self.same("the number of leader lines", len(leaders), len(listed["arrows"]))
        text = context.mtext
        # The library draws a leader line through its vertices to the leader's last point, which ends the host's line:
        # at the text, after the host's last vertex, or at that vertex when there is no text.
        for index, (leader, arrow, last) in enumerate(zip(leaders, listed["arrows"], listed["lastVertices"])):
            drawn = [vertex for line in leader.lines for vertex in line.vertices] + [leader.last_leader_point]
            self.point(f"the arrow of line {index}", drawn[0], arrow)
            if "string" in listed:
                self.point(f"the end of line {index}", drawn[-1], listed["position"])
                drawn.pop()
            if drawn:
                self.point(f"the last vertex of line {index}", drawn[-1], last)
            else:
                self.fail(f"the number of points of line {index}", 1, 2)
        if "string" in listed:
            self.same("the text", plain_mtext(text.default_content) if text else None, shown(listed["string"]))
            if text:
                self.point("the text's position", text.insert, listed["position"])
        elif text:
            self.fail("the text", text.default_content, None)

    def check_dimension(self, dxf, listed):
        self.same("the block", dxf.get("geometry"), listed["block"])
        block = self.entity.doc.blocks.get(listed["block"])
        self.same("the block's entities", None if block is None else len(block), 0)
        self.number("the measurement", dxf.actual_measurement, listed["measurement"])
        if "rotation" in listed:
            self.angle("the rotation", dxf.get("angle", 0), listed["rotation"])

    def sweep_options(self, dxf, listed):
        for name in ("draft_angle", "twist_angle", "scale_factor", "align_angle"):
            words = name.split("_")
            self.number(f"the {' '.join(words)}", dxf.get(name), listed[words[0] + words[1].capitalize()])

    def check_extrudedsurface(self, dxf, listed):
        self.point("the sweep vector", dxf.sweep_vector, listed["sweepVector"])
        self.sweep_options(dxf, listed)

    def check_sweptsurface(self, dxf, listed):
        self.sweep_options(dxf, listed)

    def check_revolvedsurface(self, dxf, listed):
        self.point("the axis point", dxf.axis_point, listed["axisPoint"])
        self.point("the axis", dxf.axis_vector, listed["axis"])
        self.number("the angle", dxf.revolve_angle, listed["angle"])
        self.number("the start angle", dxf.start_angle, listed["startAngle"])
        self.same("the close-to-axis flag", bool(dxf.get("close_to_axis", 0)), listed["closeToAxis"])

    def check_loftedsurface(self, dxf, listed):
        self.same("the ruled flag", bool(dxf.get("ruled_surface", 0)), listed["ruled"])
        self.same("the closed flag", bool(dxf.get("closed_surfaces", 0)), listed["closed"])


def shown(text):
    """A multiline text of the host as it is shown, where a paragraph break is a line feed."""
    return text.replace("\\P", "\n")


def check_record(document, entry, findings):
    """The library finds a record of a table, or a material, under its name, and it is the host's."""
    kind, handle, name = entry["record"], entry["handle"], entry["name"]
    collection = {
        "LTYPE": document.linetypes,
        "LAYER": document.layers,
        "DIMSTYLE": document.dimstyles,
        "BLOCK_RECORD": document.block_records,
        "MATERIAL": document.materials,
    }[kind]
    found = collection.get(name)
    if found is None or found.dxf.handle != handle:
        where = "nothing" if found is None else f"{found.dxftype()} {found.dxf.handle}"
        return findings.add(f"{kind} {handle} {name!r}: the library finds {where} under its name")
    if found.dxf.get("name") != name:
        findings.add(f"{kind} {handle} {name!r}: the library reads the name {found.dxf.get('name')!r}")
    if kind == "LAYER":
        for what, field in (("colour", "color"), ("linetype", "linetype"), ("lineweight", "lineweight")):
            expected = entry[{"color": "colorIndex"}.get(field, field)]
            if found.dxf.get(field) != expected:
                findings.add(f"LAYER {handle} {name!r}: the {what} is {found.dxf.get(field)!r}, not {expected!r}")
    if kind == "LTYPE":
        pattern = [abs(length) for length in entry["dashes"]]
        if list(found.simplified_line_pattern()) != pattern:
            findings.add(f"LTYPE {handle} {name!r}: the pattern is {found.simplified_line_pattern()}, not {pattern}")


def check_listed(document, listing, findings):
    with open(listing, encoding="utf-8") as lines:
        entries = [json.loads(line) for line in lines]
    for entry in entries:
        if "record" in entry:
            check_record(document, entry, findings)
    listed = [entry for entry in entries if "record" not in entry]
    if not listed:
        findings.add("the host lists no entity")
    handles_of_block = {}
    for entry in listed:
        entity = document.entitydb.get(entry["handle"])
        if entity is None:
            findings.add(f"{entry['kind']} {entry['handle']} is missing")
            continue
        block = entry["owner"]
        if block not in handles_of_block:
            layout = document.blocks.get(block)
            handles_of_block[block] = {child.dxf.handle for child in layout} if layout is not None else set()
        if entry["handle"] not in handles_of_block[block]:
            findings.add(f"{entry['kind']} {entry['handle']} is not found in the block {block}")
        check = EntityCheck(entry, entity, findings)
        check.common()
        check.kind()
    # Nor does the library find more than the host has.
    listed_in_block = {}
    for entry in listed:
        listed_in_block.setdefault(entry["owner"], set()).add(entry["handle"])
    for block in document.blocks:
        for child in block:
            if child.dxf.handle not in listed_in_block.get(block.name, set()):
                findings.add(f"{child.dxftype()} {child.dxf.handle} in the block {block.name} is not the host's")
    return len(entries)


def check_handles(document, listing, findings):
    """The records of the file have handles below the header's seed, so that the library takes none of them for what
    it adds; it gives a block's start and end new ones when the file has none."""
    seed = int(document.header.get("$HANDSEED", "0"), 16)
    with open(listing, encoding="utf-8") as lines:
        listed = [json.loads(line)["handle"] for line in lines]
    # A record of the tables or the materials takes no handle from the seed either.
    for handle in listed:
        if int(handle, 16) >= seed:
            findings.add(f"the handle {handle} is not below the seed {seed:X}")
        entity = document.entitydb.get(handle)
        has_sequence = entity is not None and (
            entity.dxftype() == "POLYLINE" or (entity.dxftype() == "INSERT" and len(entity.attribs))
        )
        if has_sequence:
            # The library gives the end the owner of the sequence's owner, whatever the file says.
            if int(entity.seqend.dxf.handle, 16) >= seed:
                findings.add(f"the end of the sequence of {handle} has no handle of the file, but {entity.seqend.dxf.handle}")
    for block in document.blocks:
        owner = block.block_record.dxf.handle
        for record in (block.block, block.endblk):
            if int(record.dxf.handle, 16) >= seed:
                findings.add(f"{record.dxftype()} of {block.name} has no handle of the file, but {record.dxf.handle}")
            if record.dxf.get("owner") != owner:
                findings.add(f"{record.dxftype()} of {block.name} is owned by {record.dxf.get('owner')}, not {owner}")


def is_dictionary(record):
    return isinstance(record, Dictionary)


def extension_dictionary(record):
    return record.get_extension_dict().dictionary if record.has_extension_dict else None


def check_dictionaries_reachable(document, findings):
    """Every dictionary of the file is reached from the root dictionary through the entries of dictionaries, or is the
    extension dictionary of a record that is reached so or that is no dictionary."""
    records = list(document.entitydb.values())
    waiting = [document.rootdict]
    waiting += [extension_dictionary(record) for record in records if not is_dictionary(record)]
    reached = set()
    while waiting:
        dictionary = waiting.pop()
        if dictionary is None or dictionary.dxf.handle in reached:
            continue
        reached.add(dictionary.dxf.handle)
        waiting.append(extension_dictionary(dictionary))
        for _, entry in dictionary.items():
            entry = document.entitydb.get(entry) if isinstance(entry, str) else entry
            if entry is not None and is_dictionary(entry):
                waiting.append(entry)
    for record in records:
        if is_dictionary(record) and record.dxf.handle not in reached:
            findings.add(f"{record.dxftype()} {record.dxf.handle} is not reached from the root dictionary")


def check_audit(document, findings):
    auditor = document.audit()
    for kind, entries in (("finds", auditor.errors), ("fixes", auditor.fixes)):
        for entry in entries:
            entity = getattr(entry, "dxf_entity", None)
            where = f" ({entity.dxftype()} {entity.dxf.handle})" if entity is not None else ""
            findings.add(f"the audit {kind}{where}: {entry.message}")


def check_drawn(document, findings):
    """Draws the model space; a drawing with entities must leave some mark on the picture."""
    figure = plt.figure(figsize=(4, 4), dpi=50)
    axes = figure.add_axes([0, 0, 1, 1])
    backend = MatplotlibBackend(axes)
    Frontend(RenderContext(document), backend).draw_layout(document.modelspace(), finalize=True)
    figure.canvas.draw()
    pixels = numpy.asarray(figure.canvas.buffer_rgba())
    plt.close(figure)
    if len(document.modelspace()) and (pixels == pixels[0, 0]).all():
        findings.add("the model space is drawn as an empty picture")


def main(drawing, listing):
    findings = Findings(drawing)
    errors = ErrorLog()
    logging.getLogger("ezdxf").addHandler(errors)
    try:
        document = ezdxf.readfile(drawing)
    except Exception as error:  # the library's own kinds of error, and any other
        findings.add(f"the reader refuses it: {type(error).__name__}: {error}")
        return 1
    count = check_listed(document, listing, findings)
    check_handles(document, listing, findings)
    check_dictionaries_reachable(document, findings)
    # Drawn before the audit, which would mend what the drawing shows as the file has it.
    try:
        check_drawn(document, findings)
    except Exception as error:
        findings.add(f"drawing fails: {type(error).__name__}: {error}")
    check_audit(document, findings)
    for message in errors.messages:
        findings.add(f"the library logs: {message}")
    print(f"{drawing}: {count} records compared, {findings.count} differences")
    return 1 if findings.count else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
