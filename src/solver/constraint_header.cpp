/*
 * Gives the edit header its start values and frees what it owns. These are separate steps: init
 * overwrites the pointers without looking at them, so uninit has to run deletePointer first.
 */
#include "solver/constraint_header.h"

#include "drag/converters/data_converter.h"

namespace {

template <class Object>
void release(KvArray<Object*>& objects, bool& areOwned) {
  // The flag is cleared as it is read, so a second call deletes nothing; a list that is not owned
  // is merely emptied.
  if (std::exchange(areOwned, false)) {
    for (const Object* const object : objects) delete object;
  }
  objects.clear();
}

}  // namespace

bool AssocConstraintHeader::m_isForbidEvaStatic = false;

// m_converter has no value yet, so init must go on assigning it without reading or deleting it.
AssocConstraintHeader::AssocConstraintHeader() { init(); }

AssocConstraintHeader::~AssocConstraintHeader() { deletePointer(); }

void AssocConstraintHeader::init() {
  m_evaMode = kEvaStatic;
  m_constraint = nullptr;
  m_entityIds.clear();
  m_subentIds.clear();
  m_points.clear();
  m_indexArrays.clear();
  m_dragEntities.clear();
  m_editTransform = KvGeMatrix3d::kIdentity;
  m_offset = {};
  m_rebuildModel = false;
  m_firstStep = true;
  m_transformReceived = false;
  m_extra = 0;
  m_converter = nullptr;
  m_tempObjects.clear();
  m_entityCopies.clear();
  m_editedEntityIds.clear();
  m_editedEntities.clear();
  m_copyIndexArrays.clear();
  m_copyEntityIds.clear();
  m_copyTransform = KvGeMatrix3d::kIdentity;
  m_initFlag = true;
  m_ownTempObjects = false;
  m_ownEntityCopies = false;
  m_pairArray.clear();
  m_dragOption = false;
  m_objectMap.clear();
}

void AssocConstraintHeader::uninit() {
  deletePointer();
  init();
}

void AssocConstraintHeader::deletePointer() {
  delete std::exchange(m_converter, nullptr);
  release(m_tempObjects, m_ownTempObjects);
  release(m_entityCopies, m_ownEntityCopies);
}
