#pragma once

#include <QString>

#include <optional>

// Numbers typed into a prompt are read by their leading decimal number: spaces first are
// skipped, then an optional sign, digits and a decimal fraction; whatever follows is ignored,
// and text without a number reads as 0. An empty answer (also Cancel) is no number at all.
namespace PromptNumber {

std::optional<double> read(const QString& answer);

} // namespace PromptNumber
