/*
 * Lays out multiline text by counting characters, turns the count into a box in the text's plane,
 * and files the contents. The layout is not stored: each query for the box works it out again from
 * the contents, the frame width and the text height. The direction is kept as a unit vector
 * perpendicular to the normal, so a change to one has to take the other into account. In DXF the
 * contents may take two groups, one for other readers and one exact.
 */
#include "entities/mtext.h"

#include "entities/entity_filing.h"
#include "entities/plane_image.h"

KV_DEFINE_HOST_CLASS(KvDbMText, rx::filed(L"ZeRiMText", L"MTEXT"));

namespace {

// The size of laid-out text, in characters.
struct Layout {
  std::size_t columns = 0;
  std::size_t lines = 0;

  void addLine(std::size_t length) {
    columns = std::max(columns, length);
    ++lines;
  }
};

// A word that is longer than a line is not broken.
void layOutParagraph(std::wstring_view paragraph, double maxColumns, Layout& layout) {
  std::size_t lineStart = 0;
  std::size_t wordStart = 0;
  // `end` runs one past the last character so that the last word is tested like the others. With a
  // limit of 5, "ab cd ef" reaches 8 at its end, closes "ab cd" as a line of 5 and leaves "ef" as
  // a line of 2.
  for (std::size_t end = 0; end <= paragraph.size(); ++end) {
    if (end < paragraph.size() && paragraph[end] != L' ') continue;
    if (wordStart > lineStart && static_cast<double>(end - lineStart) > maxColumns) {
      // The space before the word that moves down counts for neither line.
      layout.addLine(wordStart - 1 - lineStart);
      lineStart = wordStart;
    }
    wordStart = end + 1;
  }
  // Runs for an empty paragraph too, so each paragraph adds at least one line.
  layout.addLine(paragraph.size() - lineStart);
}

Layout layOut(std::wstring_view contents, double maxColumns) {
  Layout layout;
  std::size_t start = 0;
  for (std::size_t end = 0; end < contents.size(); ++end) {
    const bool isBreakCode = contents.substr(end).starts_with(L"\\P");
    if (!isBreakCode && contents[end] != L'\n') continue;
    layOutParagraph(contents.substr(start, end - start), maxColumns, layout);
    // `end` itself moves on by only one, to the P of a break code, which can neither start a code
    // nor be a line feed.
    start = end + (isBreakCode ? 2 : 1);
  }
  // The text after the last break, or all of it when there is none. Empty contents thus give one
  // line of no columns, and `lines` is at least 1.
  layOutParagraph(contents.substr(start), maxColumns, layout);
  return layout;
}

constexpr int kContentsCode = 1;
constexpr int kExactContentsCode = 301;
constexpr wchar_t kCodeStart = L'\\';
constexpr wchar_t kParagraphCode = L'P';
constexpr std::wstring_view kParagraphBreak = L"\\P";

// To readers a backslash starts a code, of which this host knows only the paragraph break, and braces group codes. So a
// backslash that starts no paragraph break and each brace are escaped, and a line feed becomes a paragraph break.
KvString readableFormOf(const KvString& contents) {
  const std::wstring_view text = contents.view();
  std::wstring readable;
  for (std::size_t index = 0; index < text.size(); ++index) {
    const wchar_t character = text[index];
    // The P is not skipped here; it is copied as an ordinary character on the next pass. A
    // backslash at the very end leaves an empty rest and so counts as no paragraph code.
    const bool isParagraphCode = character == kCodeStart && text.substr(index + 1).starts_with(kParagraphCode);
    if (character == L'\n') {
      readable += kParagraphBreak;
    } else if ((character == kCodeStart && !isParagraphCode) || character == L'{' || character == L'}') {
      readable += kCodeStart;
      readable += character;
    } else {
      readable += character;
    }
  }
  return KvString(std::move(readable));
}

// Where readers would read the contents otherwise, they follow exactly in a group of their own. Files of earlier
// versions have the exact contents in the readers' group.
template <class Io, class Contents>
void fileContents(Io& io, Contents& contents) {
  if constexpr (Io::kIsDxf && Io::kIsReading) {
    io.string(kContentsCode, contents);
    // Replaces what the first group gave, so the order of the two reads matters.
    if (io.isAt(kExactContentsCode)) io.string(kExactContentsCode, contents);
  } else if constexpr (Io::kIsDxf) {
    KvString readable = readableFormOf(contents);
    // Plain letters and paragraph codes come out unchanged and need one group. A line feed, a
    // brace or any other backslash makes the forms differ and adds the second.
    const bool isExact = readable == contents;
    io.string(kContentsCode, readable);
    if (!isExact) io.string(kExactContentsCode, contents);
  } else {
    io.string(contents);
  }
}

}  // namespace

KvString KvDbMText::readableContents() const { return readableFormOf(contents()); }

Kvsys::ErrorStatus KvDbMText::setNormal(const KvGeVector3d& normal) {
  // Taken while the old normal still stands, because `rotation` measures from that normal's
  // `perpVector`. `setRotation` then builds the direction anew in the new plane.
  const double angle = rotation();
  KV_RETURN_IF_FAILED(setUnitVector(m_normal, normal));
  setRotation(angle);
  return Kvsys::eOk;
}

Kvsys::ErrorStatus KvDbMText::setDirection(const KvGeVector3d& direction) {
  return setUnitVector(m_direction, direction.orthoProject(m_normal));
}

double KvDbMText::rotation() const { return normal().perpVector().angleTo(m_direction, m_normal); }

void KvDbMText::setRotation(double angle) { writable(m_direction) = kvdbDirectionAt(angle, m_normal); }

KvGePoint3dArray KvDbMText::getBoundingPoints() const {
  // The tolerance keeps a width of whole characters from losing one to rounding: 0.3 / 0.1 comes
  // out just below 3. A width of 0 sets no limit.
  const double maxColumns = width() > 0 ? m_width / m_textHeight + KvGeTol::kDefault : HUGE_VAL;
  const Layout layout = layOut(m_contents.view(), maxColumns);
  // The first line takes one text height and each further one a line pitch, so three lines take 1
  // + 2 * 5/3 = 13/3 heights.
  const double boxHeight = m_textHeight * (1 + kLinePitch * static_cast<double>(layout.lines - 1));
  const KvGeVector3d across = m_direction * (m_textHeight * static_cast<double>(layout.columns));
  // For a direction along X and a normal along Z this points along negative Y.
  const KvGeVector3d down = m_direction.crossProduct(m_normal) * boxHeight;
  // kBottomCenter, 8, gives row 2 and column 1, so the top left corner lies half the width back
  // and the full height up from the location.
  const auto [row, column] = std::div(m_attachment - kTopLeft, 3);
  const KvGePoint3d topLeft = m_location - across * (column / 2.0) - down * (row / 2.0);
  return {topLeft, topLeft + across, topLeft + down, topLeft + across + down};
}

Kvsys::ErrorStatus KvDbMText::transformBy(const KvGeMatrix3d& matrix) {
  const KvDbPlaneImage image(m_normal, matrix, KvDbPlaneImage::kFlipNormal);
  // Nothing has been changed yet, so a refused transform leaves the text as it was.
  if (!image.keepsShapes()) return Kvsys::eNotApplicable;
  KV_RETURN_IF_FAILED(setUnitVector(m_direction, matrix * m_direction));
  m_location.transformBy(matrix);
  m_normal = image.normal();
  m_textHeight *= image.scale();
  m_width *= image.scale();
  m_height *= image.scale();
  return Kvsys::eOk;
}

KvGeExtents3d KvDbMText::getGeomExtents() const {
  KvGeExtents3d extents;
  for (const KvGePoint3d& corner : getBoundingPoints()) extents.addPoint(corner);
  return extents;
}

std::optional<KvGePlane> KvDbMText::getPlane() const { return KvGePlane(location(), m_normal); }

template <class Self, class Io>
void KvDbMText::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiMText");
  filePoint(io, 10, self.m_location);
  filePositiveSize(io, 40, self.m_textHeight);
  fileSize(io, 41, self.m_width);
  fileSize(io, 46, self.m_height);
  fileChoice(io, 71, self.m_attachment, kTopLeft, kBottomRight);
  fileContents(io, self.m_contents);
  fileUnitVector(io, 210, self.m_normal);
  fileUnitVector(io, 11, self.m_direction);
  // Has to follow both vectors, since each can be of unit length and still not fit the other.
  requireValid(io, self.m_direction.isPerpendicularTo(self.m_normal, kFiledRightAngle));
}

KV_DEFINE_FILED_FIELDS(KvDbMText);
