#pragma once

#include <utility>

// Runs a function when the scope is left, in whichever way. The function must not throw.
template <class Function>
class [[nodiscard]] KvScopeExit {
 public:
  explicit KvScopeExit(Function function) : m_function(std::move(function)) {}
  KvScopeExit(const KvScopeExit&) = delete;
  KvScopeExit& operator=(const KvScopeExit&) = delete;
  ~KvScopeExit() { m_function(); }

 private:
  Function m_function;
};

// Gives a variable a value until the scope is left.
template <class T>
class [[nodiscard]] KvScopedValue {
 public:
  KvScopedValue(T& variable, std::type_identity_t<T> value)
      : m_variable(variable), m_previous(std::exchange(variable, std::move(value))) {}
  KvScopedValue(const KvScopedValue&) = delete;
  KvScopedValue& operator=(const KvScopedValue&) = delete;
  ~KvScopedValue() { m_variable = std::move(m_previous); }

 private:
  T& m_variable;
  T m_previous;
};
