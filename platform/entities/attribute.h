#pragma once

#include "entities/text.h"

// A text with a tag that belongs to a block reference. It lies in the reference's space, not in the block's.
class KvDbAttribute : public KvDbText {
 public:
  KV_RX_CLASS(KvDbAttribute, KvDbText);

  KvDbAttribute() = default;
  KvDbAttribute(const KvGePoint3d& position, KvString text, KvString tag)
      : KvDbText(position, std::move(text)), m_tag(std::move(tag)) {}

  KvString tag() const { return readable(m_tag); }
  void setTag(const KvString& tag) { writable(m_tag) = tag; }

  KV_FILED_FIELDS;

 private:
  KvString m_tag;
};

// The pattern, in a block, for the attribute that has the same tag in each reference.
class KvDbAttributeDefinition : public KvDbText {
 public:
  KV_RX_CLASS(KvDbAttributeDefinition, KvDbText);

  KvDbAttributeDefinition() = default;
  KvDbAttributeDefinition(const KvGePoint3d& position, KvString text, KvString tag, KvString prompt = {})
      : KvDbText(position, std::move(text)), m_tag(std::move(tag)), m_prompt(std::move(prompt)) {}

  KvString tag() const { return readable(m_tag); }
  void setTag(const KvString& tag) { writable(m_tag) = tag; }
  KvString prompt() const { return readable(m_prompt); }
  void setPrompt(const KvString& prompt) { writable(m_prompt) = prompt; }

  KV_FILED_FIELDS;

 private:
  KvString m_tag;
  KvString m_prompt;
};
