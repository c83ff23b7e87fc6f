// The phrase rules of the genre styles as the composer builds them: every style of the genre factory is
// built and its recorded phrase models, slot key ranges and tempos are read back into a catalogue, so
// that `tvphrase verify` checks a library against the rules the composer really searches with.
#pragma once

#include <string>

#include "StyleCatalog.h"

// Every genre of the factory that has a style, in the factory's row order. False with the reason in
// aError when a style's build reports an error or its tables lack what the catalogue reads.
bool CatalogFromStyleCode(StyleCatalog& aCatalog, std::string& aError);
