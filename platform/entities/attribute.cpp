/*
 * Files the tags of attributes and the prompts of their definitions, each after its class marker.
 */
#include "entities/attribute.h"

#include "filing/record_reader.h"
#include "filing/record_writer.h"

KV_DEFINE_HOST_CLASS(KvDbAttribute, rx::filed(L"ZeRiAttribute", L"ATTRIB"));
KV_DEFINE_HOST_CLASS(KvDbAttributeDefinition, rx::filed(L"ZeRiAttributeDefinition", L"ATTDEF"));

template <class Self, class Io>
void KvDbAttribute::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAttribute");
  io.string(2, self.m_tag);
}

KV_DEFINE_FILED_FIELDS(KvDbAttribute);

template <class Self, class Io>
void KvDbAttributeDefinition::fileFields(Self& self, Io& io) {
  io.marker(L"ZeRiAttributeDefinition");
  // Reading and writing share this sequence, so swapping the prompt and the tag would change the
  // layout for both.
  io.string(3, self.m_prompt);
  io.string(2, self.m_tag);
}

KV_DEFINE_FILED_FIELDS(KvDbAttributeDefinition);
