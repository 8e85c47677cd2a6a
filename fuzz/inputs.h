#pragma once

// What the fuzzers do with one input, kept apart from libFuzzer so that the tests can replay the inputs that once
// failed. Each returns for any input that the module handles as it should, with a status or a message; it ends the
// program when the module misbehaves, so that the fuzzer reports the input.

#include <string_view>

#include "database/enums.h"

// Reads the bytes as a drawing, audits and evaluates it, then saves it in both formats and reads each copy back.
void loadDrawing(std::string_view bytes, KvDb::FileType type);

// Sets the text, as UTF-8, as the expression of a variable beside others, and evaluates the network.
void evaluateExpression(std::string_view text);
