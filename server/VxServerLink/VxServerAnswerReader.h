// A fast reader of server answer bodies. It yields exactly the value that ParseJsonText (VxJsonText.h)
// yields for the same text, and refuses exactly the texts that it refuses: strict JSON, strict UTF-8
// (a leading byte-order mark skipped), keys in text order (a repeated key keeps its first place and
// its last value), non-negative whole numbers as unsigned, negative ones as signed, whole numbers
// beyond 64 bits and every number with a fraction or exponent as reals, reals that overflow refused,
// lone surrogate escapes refused, lists and maps nested at most aMaxDepth levels.
//
// It exists because answers of the composition services reach megabytes and every one is parsed
// before its check; this reader builds the same tree in about half the time.
#pragma once

#include <string_view>

#include "VxJsonText.h"

// Raises VxLoadError (kind BadText) for a text that is not one JSON value.
VxJson ReadAnswerJson(std::string_view aText, std::size_t aMaxDepth = 256);
