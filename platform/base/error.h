#pragma once

#include <exception>
#include <string>

#include "base/error_status.h"

class KvRxClass;

// The base of every exception that the host and its modules throw.
class KvError : public std::exception {
 public:
  explicit KvError(Kvsys::ErrorStatus status);
  // `message` is one line of UTF-8 for a person to read.
  KvError(Kvsys::ErrorStatus status, std::string message);
  ~KvError() override;

  Kvsys::ErrorStatus status() const { return m_status; }
  const char* what() const noexcept override { return m_message.c_str(); }

 private:
  Kvsys::ErrorStatus m_status;
  std::string m_message;
};

// A typed cast met an object of another class.
class KvError_NotThatKindOfClass : public KvError {
 public:
  KvError_NotThatKindOfClass(const KvRxClass* actual, const KvRxClass* wanted);
  // `what` names the object that is of the wrong class, such as "record LINE 2F".
  KvError_NotThatKindOfClass(const KvRxClass* actual, const KvRxClass* wanted, const std::string& what);
  ~KvError_NotThatKindOfClass() override;

  const KvRxClass* actualClass() const { return m_actual; }
  const KvRxClass* wantedClass() const { return m_wanted; }

 private:
  const KvRxClass* m_actual;
  const KvRxClass* m_wanted;
};

// Throws a KvError from out of line, which keeps the checks in inline code small.
[[noreturn]] void kvThrow(Kvsys::ErrorStatus status);
