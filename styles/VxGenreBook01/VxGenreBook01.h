// Genre styles of group 1: House and the five styles made from it.
//
// A style is data: its Build() is the fixed sequence of builder calls of VxRuleKit that records its rule
// set, literals and constants only, no branch, no loop, no computed value. The composer's genre factory
// (compose/VxComposer/VxGenreFactory) creates a new object per composition and calls Build() once.
//
// How to write a style module (VxGenreBookNN):
//  1. Folder styles/VxGenreBookNN/ with CMakeLists.txt
//       vx_module(VxGenreBookNN LOADS VxConstants VxRuleKit VxLog)
//     and VxGenreBookNN.h / VxGenreBookNN.cpp. Declare one class per style, each derived directly from
//     VxRuleKit, constructor without arguments, and `VxBuildResult Build() override;`.
//  2. Build() is: `VxRuleKit::Build();` then the style's builder calls in the order below, then
//     `return {mErrorCode, mErrorText};`. The order of calls:
//       settings   SetGenre(genre); SetTempos({tempos}); SetVelocityBounds(max, min);
//       roles      per role: AddRole(role); AddRoleKind(role, kind); AddRoleInstruments(role, {paths});
//       types      AddVariationType(name, kind, {{"Key", value}, ...}, {"ORIGINAL"} or {"VARIATION", base});
//       models     AddPhraseModel(name, {.measures = {..}, .genre = {..}, .sound_kinds = {..}, .note_span = {..}});
//                  (designated initializers must follow the declaration order of VxModelFilters:
//                  measures, genre, sound_kinds, part_types, note_span, note_range, note_avg_len, note_density,
//                  note_includes, note_count, tempo -- the order in which the model records them anyway)
//       tracks     per track: AddTrack(name, label, kind, volume, modulation, expression, role)
//                  or AddGroupedTrack(same seven), directly followed by its slots:
//                  AddSlot(slot, track, model, label, {variations}[, {low, high}]);
//       sections   per section: AddSection(name, label, kind), directly followed by its placements:
//                  Place(section, slot, variation[, true]);
//       lines      AddArrangementLine("A | B | X"); ... AddGroupedArrangementLine("Percussion");
//       options    AddSongFormOption(group, "Intro1 | IntroRamp > IntroBuildup1"); ...
//     The arguments stand in the order of the builder's parameters (compose/VxRuleKit/VxRuleKit.h), the
//     name first. A value the style does not give is not passed (no key range, fill false). Paths are
//     raw strings R"(..)" so that the single backslashes stay exactly as written; names keep their exact
//     letters.
//  3. Share a block of calls between styles only where the styles record the same rows unchanged (a
//     frame or template that several styles take whole); write it as a function
//     `void Block(VxRuleKit& aRules)` in the module's .cpp and call it at its place in the order.
//  4. Register each class in the genre table of compose/VxComposer/VxGenreFactory.cpp: include the
//     header, replace `nullptr` by `&VxNewStyle<TheClass>` in the genre's row, and add the module to
//     the LOADS of compose/VxComposer/CMakeLists.txt.
//  5. Tests under tests/VxGenreBookNN/: each style builds with (0, ""), a second Build() gives
//     (55136280, "<first role>: ID already exists"), the number of rows Build() recorded of each kind
//     (roles, types, models, tracks, slots, sections, placements, lines, options) and a few full records
//     are those its calls give; the factory gives the class for its genre id.
#pragma once

#include "VxRuleKit.h"

// House (genre 36): the template of the group.
class VxGenreBook01 : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Electro House (genre 23): House with its own genre, models searching [23, 36].
class VxElectroHouseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Deep House (genre 17): slower tempos, models [17, 36], section "IntroMelody", longer options.
class VxDeepHouseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Progressive House (genre 51): House with its own genre, models searching [51, 36].
class VxProgressiveHouseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Tech House (genre 64): faster tempos, own paths, an optional effect track, the first chorus split.
class VxTechHouseStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};

// Synthwave (genre 63): slower tempos, own paths, models [63, 62] with own note filters.
class VxSynthwaveStyle : public VxRuleKit {
 public:
  VxBuildResult Build() override;
};
