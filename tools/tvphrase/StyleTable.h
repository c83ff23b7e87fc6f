// The phrase filters, slot key ranges and tempos of every genre style, embedded as JSON texts
// (generated from the style digest by make_style_table.py).
#pragma once

#include <vector>

const std::vector<const char*>& EmbeddedStyleTexts();
