/*
 * Turns a General MIDI SoundFont into a numbered set of instrument packs. InstrumentTable joins
 * the fixed list of named instruments with one standard-kit sound per percussion key and sorts the
 * whole by path; InstrumentPackNumbers cuts that order into runs of neighbours.
 * BuildInstrumentPacks reads the SoundFont once and, pack by pack, has BuildInstrumentSound make
 * the sound of each instrument, falling back to a related preset where the wanted one is absent.
 * Each finished pack goes to WriteVoicePack. Order and numbering follow from the table and the
 * pack count alone, not from the SoundFont.
 */
#include "VxInstrumentTable.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "VxConstants.h"
#include "VxPackKit.h"
#include "VxSf2Extract.h"

namespace {

// Short names for the kind column of the table. The kind ends up as one byte in the pack index and
// is independent of the source: an ordinary program can be listed as a drum, as Agogo is with
// P(113).
constexpr int kMelodic = VX_TYPE_MELODIC;
constexpr int kDrum = VX_TYPE_DRUM_KIT;
constexpr int kEffect = VX_TYPE_EFFECT;

// Drum kits of the General MIDI SoundFonts (bank 128).
constexpr int kStandard = 0;
constexpr int kRoom = 8;
constexpr int kPower = 16;
constexpr int kElectronic = 24;
// The one kit number here that is not a multiple of 8. FindKit rounds it down to 24, so a
// SoundFont without this kit falls back to the electronic kit before the standard one.
constexpr int kTr808 = 25;
constexpr int kJazz = 32;
constexpr int kBrush = 40;
constexpr int kOrchestra = 48;

// These helpers fill a source in the order kind, bank, program, second program, drum key, with 0
// for what the kind does not use. BuildInstrumentSound chooses its way by the kind.
VxInstrumentSource P(int aProgram) { return {VxInstrumentSource::kProgram, 0, aProgram, 0, 0}; }
// The bank is a wish, not a demand: FindProgram falls back to bank 0, so PB(8, 4) gives the same
// preset as P(4) in a SoundFont that has no bank 8 for that program.
VxInstrumentSource PB(int aBank, int aProgram) { return {VxInstrumentSource::kProgram, aBank, aProgram, 0, 0}; }
// Both programs sound together: L(48, 61) puts the zones of program 48 and then those of program
// 61 into one preset.
VxInstrumentSource L(int aProgram, int aProgram2) { return {VxInstrumentSource::kLayer, 0, aProgram, aProgram2, 0}; }
// The kit number travels in the program field, where FindKit gets it from. The key is the one in
// the kit, so D(kJazz, 36) is key 36 of kit 32, heard at key 60 in the result.
VxInstrumentSource D(int aKit, int aKey) { return {VxInstrumentSource::kDrumKey, 128, aKit, 0, aKey}; }
// Takes the kit whole, with each drum left on its own key, whereas D cuts out a single key.
VxInstrumentSource K(int aKit) { return {VxInstrumentSource::kKit, 128, aKit, 0, 0}; }

// The instruments named one by one. Paths follow the folders that the genre styles search; drum
// sounds lie in "Percussion\Unpitched\<folder>" and each sounds its drum at key 60.
const std::vector<VxInstrumentDef>& NamedInstruments() {
  // Built on the first call and shared by later ones; InstrumentTable adds to a copy. The order of
  // the rows has no effect, as the copy is sorted. Rows may share a source: "Saw Lead" under Synth
  // Lead and under Wave\Saw both come from P(81) and give the same sound, which a pack holding
  // both stores once. "Clavinet" and "Clavinet 28" also share a source, but their sounds differ,
  // because the last part of the path becomes the bank and preset name inside the sound.
  static const std::vector<VxInstrumentDef> table = {
      {"Combinations\\Strings & Horns", kMelodic, L(48, 61)},

      {"Effects\\Abstract\\Applause", kEffect, P(126)},
      {"Effects\\Abstract\\Burst Noise", kEffect, PB(9, 125)},
      {"Effects\\Abstract\\Helicopter", kEffect, P(125)},
      {"Effects\\Abstract\\Reverse Cymbal", kEffect, P(119)},
      {"Effects\\Abstract\\Telephone Ring", kEffect, P(124)},
      {"Effects\\Laser Gun\\Gun Shot", kEffect, P(127)},
      {"Effects\\Laser Gun\\Laser Gun", kEffect, PB(2, 127)},
      {"Effects\\Music\\Orchestra Hit\\Orchestra Hit Tech", kMelodic, P(55)},
      {"Effects\\Music\\Scratch\\Fret Scratch", kEffect, P(120)},
      {"Effects\\Music\\Scratch\\Guitar Cut Noise", kEffect, PB(1, 120)},
      {"Effects\\Nature\\Bird Tweet", kEffect, P(123)},
      {"Effects\\Nature\\Seashore", kEffect, P(122)},

      {"Percussion\\Pitched\\Celesta\\Celesta", kMelodic, P(8)},
      {"Percussion\\Pitched\\Glockenspiel\\Glockenspiel", kMelodic, P(9)},
      {"Percussion\\Pitched\\Kalimba\\Kalimba", kMelodic, P(108)},
      {"Percussion\\Pitched\\Marimba\\Marimba", kMelodic, P(12)},
      {"Percussion\\Pitched\\Music Box\\Music Box", kMelodic, P(10)},
      {"Percussion\\Pitched\\Rhodes Piano\\Rhodes Piano", kMelodic, P(4)},
      {"Percussion\\Pitched\\Rhodes Piano\\Detuned Rhodes", kMelodic, PB(8, 4)},
      {"Percussion\\Pitched\\Steel Drums\\Steel Drums", kMelodic, P(114)},
      {"Percussion\\Pitched\\Timpani\\Timpani", kMelodic, P(47)},
      {"Percussion\\Pitched\\Tinkle Bell\\Tinkle Bell", kMelodic, P(112)},
      {"Percussion\\Pitched\\Tubular Bells\\Tubular Bells", kMelodic, P(14)},
      {"Percussion\\Pitched\\Vibraphone\\Vibraphone", kMelodic, P(11)},
      {"Percussion\\Pitched\\Xylophone\\Xylophone", kMelodic, P(13)},

      // Second folders of the percussion keys and the named drum presets of the styles.
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\Acoustic Bass Drum 2a", kDrum, D(2, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\Acoustic Bass Drum 3a", kDrum, D(3, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\CM-64 Acoustic Bass Drum", kDrum, D(1, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\Orchestra Acoustic Bass Drum 4", kDrum, D(kOrchestra, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\Power Acoustic Bass Drum", kDrum, D(kPower, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\TR-101 Acoustic Bass Drum", kDrum, D(kElectronic, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\TR-808 Acoustic Bass Drum 2", kDrum, D(kTr808, 35)},
      {"Percussion\\Unpitched\\Acoustic Bass Drum\\TR-909 Acoustic Bass Drum", kDrum, D(kElectronic, 35)},
      {"Percussion\\Unpitched\\Acoustic Snare\\Room Acoustic Snare", kDrum, D(kRoom, 38)},
      {"Percussion\\Unpitched\\Acoustic Tom\\Room Tom", kDrum, D(kRoom, 45)},
      {"Percussion\\Unpitched\\Acoustic Tom\\Jazz Tom", kDrum, D(kJazz, 47)},
      {"Percussion\\Unpitched\\Agogo\\Agogo", kDrum, P(113)},
      {"Percussion\\Unpitched\\Bass Drum\\Concert Bass Drum", kDrum, D(kOrchestra, 36)},
      {"Percussion\\Unpitched\\Bass Drum\\TR-808 Bass Drum", kDrum, D(kTr808, 36)},
      {"Percussion\\Unpitched\\Bass Drum\\TR-808 Bass Drum 2", kDrum, D(kTr808, 35)},
      {"Percussion\\Unpitched\\Bass Drum\\TR-808 Bass Drum 4", kDrum, D(kTr808, 36)},
      {"Percussion\\Unpitched\\Bass Drum\\TR-909 Bass Drum", kDrum, D(kElectronic, 36)},
      {"Percussion\\Unpitched\\Brush Snare\\Brush Snare", kDrum, D(kBrush, 38)},
      {"Percussion\\Unpitched\\Closed Hi-Hat\\TR-808 Closed Hi-Hat", kDrum, D(kTr808, 42)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum", kDrum, D(kOrchestra, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum 2a", kDrum, D(kOrchestra, 35)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum 3a", kDrum, D(kRoom, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum 4", kDrum, D(kPower, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum 5", kDrum, D(kJazz, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\Orchestra Electric Bass Drum 6", kDrum, D(kBrush, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\SC-55 Electric Bass Drum", kDrum, D(1, 36)},
      {"Percussion\\Unpitched\\Electric Bass Drum\\TR-808 Electric Bass Drum 2", kDrum, D(kTr808, 36)},
      {std::string(VX_CLASSICAL_EXTRA_BASS_DRUM_PATH), kDrum, D(2, 36)},
      {"Percussion\\Unpitched\\Electric Snare\\Electronic Snare", kDrum, D(kElectronic, 40)},
      {"Percussion\\Unpitched\\Filter Snap\\Filter Snap", kDrum, D(kElectronic, 39)},
      {"Percussion\\Unpitched\\Hand Clap\\TR-808 Hand Clap", kDrum, D(kTr808, 39)},
      {"Percussion\\Unpitched\\Kalimba\\Kalimba Hit", kDrum, P(108)},
      {"Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat", kDrum, D(kElectronic, 46)},
      {"Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat 2", kDrum, D(kTr808, 46)},
      {"Percussion\\Unpitched\\Open Hi-Hat\\FM Open Hi-Hat 3", kDrum, D(kPower, 46)},
      {"Percussion\\Unpitched\\Open Hi-Hat\\" + std::string(VX_PERCUSSION_KEY46_BAND_PRESET), kDrum, D(kRoom, 46)},
      {"Percussion\\Unpitched\\Open Hi-Hat\\Jazz Open Hi-Hat", kDrum, D(kJazz, 46)},
      {"Percussion\\Unpitched\\Pedal Hi-Hat\\FM Pedal Hi-Hat", kDrum, D(kElectronic, 44)},
      {"Percussion\\Unpitched\\Pedal Hi-Hat\\Jazz Pedal Hi-Hat", kDrum, D(kJazz, 44)},
      {"Percussion\\Unpitched\\Side Stick\\Standard Side Stick", kDrum, D(kStandard, 37)},
      {"Percussion\\Unpitched\\Snare\\Power Snare", kDrum, D(kPower, 40)},
      {"Percussion\\Unpitched\\Synth Drum\\Synth Drum", kDrum, P(118)},
      {"Percussion\\Unpitched\\Synth Drum\\808 Tom", kDrum, PB(8, 118)},
      {"Percussion\\Unpitched\\Synth Triangle\\VL-1 Synth Triangle", kMelodic, P(79)},
      {"Percussion\\Unpitched\\Tom\\Melodic Tom", kDrum, P(117)},
      {"Percussion\\Unpitched\\Tom\\Melodic Tom 2", kDrum, PB(8, 117)},
      {"Percussion\\Unpitched\\Triangle\\Orchestra Triangle", kDrum, D(kOrchestra, 81)},
      {"Percussion\\Unpitched\\Wood Block\\Wood Block", kDrum, P(115)},

      {"Percussion\\Kits\\Standard Kit", kDrum, K(kStandard)},
      {"Percussion\\Kits\\Room Kit", kDrum, K(kRoom)},
      {"Percussion\\Kits\\Power Kit", kDrum, K(kPower)},
      {"Percussion\\Kits\\Electronic Kit", kDrum, K(kElectronic)},
      {"Percussion\\Kits\\TR-808 Kit", kDrum, K(kTr808)},
      {"Percussion\\Kits\\Jazz Kit", kDrum, K(kJazz)},
      {"Percussion\\Kits\\Brush Kit", kDrum, K(kBrush)},
      {"Percussion\\Kits\\Orchestra Kit", kDrum, K(kOrchestra)},

      {"Strings\\Banjo\\Banjo", kMelodic, P(105)},
      {"Strings\\Cello\\Cello", kMelodic, P(42)},
      {"Strings\\Clavinet\\Clavinet", kMelodic, P(7)},
      {"Strings\\Clavinet\\Clavinet 28", kMelodic, P(7)},
      {"Strings\\Contrabass\\Contrabass", kMelodic, P(43)},
      {"Strings\\Dulcimer\\Dulcimer", kMelodic, P(15)},
      {"Strings\\Dulcimer\\Dulcimer 7", kMelodic, P(15)},
      {"Strings\\Guitar\\Classical Guitar", kMelodic, P(24)},
      {"Strings\\Guitar\\12 String\\12 String Guitar", kMelodic, PB(8, 25)},
      {"Strings\\Guitar\\Acoustic Bass\\Acoustic Bass", kMelodic, P(32)},
      {"Strings\\Guitar\\Acoustic Guitar\\Acoustic Guitar", kMelodic, P(25)},
      {"Strings\\Guitar\\Acoustic Guitar\\Ukulele", kMelodic, PB(8, 24)},
      {"Strings\\Guitar\\Electric\\Electric Guitar", kMelodic, P(27)},
      {"Strings\\Guitar\\Electric\\Bass\\Electric Bass", kMelodic, P(33)},
      {"Strings\\Guitar\\Electric\\Clean\\Clean Guitar", kMelodic, P(27)},
      {"Strings\\Guitar\\Electric\\Distortion\\Distortion Guitar", kMelodic, P(30)},
      {"Strings\\Guitar\\Electric\\Feedback\\Feedback Guitar", kMelodic, PB(8, 30)},
      {"Strings\\Guitar\\Electric\\Fingered Bass\\Fingered Bass", kMelodic, P(33)},
      {"Strings\\Guitar\\Electric\\Fretless Bass\\Fretless Bass", kMelodic, P(35)},
      {"Strings\\Guitar\\Electric\\Harmonics\\Guitar Harmonics", kMelodic, P(31)},
      {"Strings\\Guitar\\Electric\\Muted\\Muted Guitar", kMelodic, P(28)},
      {"Strings\\Guitar\\Electric\\Muted Clean\\Muted Clean Guitar", kMelodic, P(28)},
      {"Strings\\Guitar\\Electric\\Overdriven\\Overdriven Guitar", kMelodic, P(29)},
      {"Strings\\Guitar\\Electric\\Picked Bass\\Picked Bass", kMelodic, P(34)},
      {"Strings\\Guitar\\Electric\\Slap Bass\\Slap Bass 1", kMelodic, P(36)},
      {"Strings\\Guitar\\Electric\\Slap Bass\\Slap Bass 2", kMelodic, P(37)},
      {"Strings\\Guitar\\Funk\\Funk Guitar", kMelodic, PB(8, 28)},
      {"Strings\\Guitar\\Hawaiian Guitar\\Hawaiian Guitar", kMelodic, PB(8, 26)},
      {"Strings\\Guitar\\Jazz\\Jazz Guitar", kMelodic, P(26)},
      {"Strings\\Guitar\\Nylon\\Nylon Guitar", kMelodic, P(24)},
      {"Strings\\Guitar\\Steel\\Steel Guitar", kMelodic, P(25)},
      {"Strings\\Harp\\Harp", kMelodic, P(46)},
      {"Strings\\Harpsichord\\Harpsichord", kMelodic, P(6)},
      {"Strings\\Harpsichord\\Coupled Harpsichord", kMelodic, PB(8, 6)},
      {"Strings\\Koto\\Koto", kMelodic, P(107)},
      {"Strings\\Koto\\Koto 28", kMelodic, PB(8, 107)},
      {"Strings\\Mandolin\\Mandolin", kMelodic, PB(16, 25)},
      {"Strings\\Piano\\DX7 Piano 1", kMelodic, P(5)},
      {"Strings\\Piano\\FM Piano", kMelodic, PB(8, 5)},
      {"Strings\\Piano\\Flat Piano", kMelodic, P(1)},
      {"Strings\\Piano\\Jazz Piano", kMelodic, P(3)},
      {"Strings\\Piano\\Piano 1", kMelodic, P(0)},
      {"Strings\\Piano\\WW Piano", kMelodic, P(2)},
      {"Strings\\Piano\\Acoustic\\Grand Piano", kMelodic, P(0)},
      {"Strings\\Piano\\Bright\\Bright Piano", kMelodic, P(1)},
      {"Strings\\Piano\\Electric\\Electric Grand", kMelodic, P(2)},
      {"Strings\\Piano\\Electric\\Electric Piano", kMelodic, P(4)},
      {"Strings\\Pizzicato\\Pizzicato Strings", kMelodic, P(45)},
      {"Strings\\Shamisen\\Shamisen", kMelodic, P(106)},
      {"Strings\\Sitar\\Sitar", kMelodic, P(104)},
      {"Strings\\Slow Strings\\Slow Strings", kMelodic, P(49)},
      {"Strings\\Slow Strings\\Slow Violin", kMelodic, PB(8, 40)},
      {"Strings\\String Section\\String Ensemble", kMelodic, P(48)},
      {"Strings\\String Section\\Orchestral Strings", kMelodic, PB(8, 48)},
      {"Strings\\Tremolo Strings\\Tremolo Strings", kMelodic, P(44)},
      {"Strings\\Viola\\Viola", kMelodic, P(41)},
      {"Strings\\Violin\\Violin", kMelodic, P(40)},
      {"Strings\\Violin\\Fiddle", kMelodic, P(110)},

      {"Synth\\Analog Synth", kMelodic, P(81)},
      {"Synth\\Atmosphere\\Atmosphere", kMelodic, P(99)},
      {"Synth\\Bass & Lead\\Bass & Lead", kMelodic, P(87)},
      {"Synth\\Charang\\Charang", kMelodic, P(84)},
      {"Synth\\Chiffer Lead\\Chiffer Lead", kMelodic, P(83)},
      {"Synth\\Chiffer Lead\\Chiffer Lead 25", kMelodic, P(83)},
      {"Synth\\Ethereal\\Brightness", kMelodic, P(100)},
      {"Synth\\Ethereal\\Crystal\\Crystal", kMelodic, P(98)},
      {"Synth\\Ethereal\\Fantasia\\Fantasia", kMelodic, P(88)},
      {"Synth\\Ethereal\\Fantasia\\Fantasia 5", kMelodic, P(88)},
      {"Synth\\Ethereal\\Goblin\\Goblin 9", kMelodic, P(101)},
      {"Synth\\Ethereal\\Ice Rain\\Ice Rain", kMelodic, P(96)},
      {"Synth\\Ethereal\\Star Theme\\Star Theme", kMelodic, P(103)},
      {"Synth\\Flute\\Space Flute", kMelodic, P(75)},
      {"Synth\\Pad\\Bowed Pad", kMelodic, P(92)},
      {"Synth\\Pad\\Choir Pad", kMelodic, P(91)},
      {"Synth\\Pad\\Halo Pad", kMelodic, P(94)},
      {"Synth\\Pad\\Metallic Pad", kMelodic, P(93)},
      {"Synth\\Pad\\Orchestral Pad", kMelodic, PB(8, 48)},
      {"Synth\\Pad\\Sweep Pad", kMelodic, P(95)},
      {"Synth\\Pad\\Warm Pad", kMelodic, P(89)},
      {"Synth\\Poly Synth\\Fifths Lead", kMelodic, P(86)},
      {"Synth\\Poly Synth\\Polysynth", kMelodic, P(90)},
      {"Synth\\Soundtrack\\Soundtrack", kMelodic, P(97)},
      {"Synth\\Synth Bass\\Synth Bass 1", kMelodic, P(38)},
      {"Synth\\Synth Bass\\Synth Bass 2", kMelodic, P(39)},
      {"Synth\\Synth Bass\\Synth Bass 3", kMelodic, PB(8, 38)},
      {"Synth\\Synth Brass\\Synth Brass 1", kMelodic, P(62)},
      {"Synth\\Synth Brass\\Synth Brass 2", kMelodic, P(63)},
      {"Synth\\Synth Calliope\\Calliope Lead", kMelodic, P(82)},
      {"Synth\\Synth Flute\\Synth Flute", kMelodic, P(73)},
      {"Synth\\Synth Lead\\Saw Lead", kMelodic, P(81)},
      {"Synth\\Synth Lead\\Square Lead", kMelodic, P(80)},
      {"Synth\\Synth Strings\\Synth Strings 1", kMelodic, P(50)},
      {"Synth\\Synth Strings\\Synth Strings 2", kMelodic, P(51)},
      {"Synth\\Synth Vox\\Synth Voice", kMelodic, P(54)},
      {"Synth\\Wave\\Wave Lead", kMelodic, P(80)},
      {"Synth\\Wave\\Saw\\Saw Lead", kMelodic, P(81)},
      {"Synth\\Wave\\Saw\\Saw Wave 11", kMelodic, P(81)},
      {"Synth\\Wave\\Sine\\Sine Wave", kMelodic, PB(8, 80)},
      {"Synth\\Wave\\Square\\Square Lead", kMelodic, P(80)},
      {"Synth\\Wave\\Square\\Square Wave 5", kMelodic, P(80)},
      {"Synth\\Wave\\Triangle\\Triangle Wave", kMelodic, P(79)},

      {"Wind\\Accordion\\Accordion", kMelodic, P(21)},
      {"Wind\\Accordion\\Tango Accordion", kMelodic, P(23)},
      {"Wind\\Bagpipe\\Bagpipe", kMelodic, P(109)},
      {"Wind\\Basson\\Bassoon", kMelodic, P(70)},
      {"Wind\\Bassoon\\Bassoon", kMelodic, P(70)},
      {"Wind\\Bottle Blow\\Blown Bottle", kMelodic, P(76)},
      {"Wind\\Bottle Chiff\\Bottle Chiff", kMelodic, P(76)},
      {"Wind\\Brass\\Brass Section", kMelodic, P(61)},
      {"Wind\\Brass\\Brass 2", kMelodic, PB(8, 61)},
      {"Wind\\Brass\\Synth\\Synth Brass", kMelodic, P(62)},
      {"Wind\\Calliope\\Calliope", kMelodic, P(82)},
      {"Wind\\Clarinet\\Clarinet", kMelodic, P(71)},
      {"Wind\\Flute\\Flute", kMelodic, P(73)},
      {"Wind\\Flute\\Flute 10", kMelodic, P(73)},
      {"Wind\\Flute\\Pan Flute\\Pan Flute", kMelodic, P(75)},
      {"Wind\\Harmonica\\Harmonica", kMelodic, P(22)},
      {"Wind\\Horn\\French Horn", kMelodic, P(60)},
      {"Wind\\Oboe\\Oboe", kMelodic, P(68)},
      {"Wind\\Oboe\\English Horn", kMelodic, P(69)},
      {"Wind\\Ocarina\\Ocarina", kMelodic, P(79)},
      {"Wind\\Organ\\Dr. Stein Organ", kMelodic, P(16)},
      {"Wind\\Organ\\Helmand Organ", kMelodic, P(17)},
      {"Wind\\Organ\\JX Organ", kMelodic, P(18)},
      {"Wind\\Organ\\Mega Organ 1", kMelodic, P(19)},
      {"Wind\\Organ\\Organ 3", kMelodic, P(16)},
      {"Wind\\Organ\\Organ 4", kMelodic, P(17)},
      {"Wind\\Organ\\Organ 6", kMelodic, P(18)},
      {"Wind\\Organ\\Organ 7", kMelodic, P(20)},
      {"Wind\\Organ\\Organ 8", kMelodic, PB(8, 16)},
      {"Wind\\Organ\\Organ 10", kMelodic, PB(8, 17)},
      {"Wind\\Organ\\Organ 11", kMelodic, P(16)},
      {"Wind\\Organ\\Organ 13", kMelodic, P(17)},
      {"Wind\\Organ\\Organ 14", kMelodic, P(18)},
      {"Wind\\Organ\\Organ 15", kMelodic, P(19)},
      {"Wind\\Organ\\Organ 16", kMelodic, PB(8, 19)},
      {"Wind\\Organ\\Organ 21", kMelodic, P(20)},
      {"Wind\\Organ\\Rock Organ 6", kMelodic, P(18)},
      {"Wind\\Organ\\Church Organ\\Church Organ", kMelodic, P(19)},
      {"Wind\\Organ\\Drawbar\\Drawbar Organ", kMelodic, P(16)},
      {"Wind\\Organ\\Hammond\\Hammond Organ", kMelodic, P(16)},
      {"Wind\\Organ\\Hammond\\Rock Organ", kMelodic, P(18)},
      {"Wind\\Organ\\Percursive Organ\\Percussive Organ", kMelodic, P(17)},
      {"Wind\\Organ\\Percursive Organ\\Percussive Organ 7", kMelodic, P(17)},
      {"Wind\\Organ\\Pipe Organ\\Pipe Organ", kMelodic, P(19)},
      {"Wind\\Organ\\Reed Organ\\Reed Organ", kMelodic, P(20)},
      {"Wind\\Piccolo\\Piccolo", kMelodic, P(72)},
      {"Wind\\Recorder\\Recorder", kMelodic, P(74)},
      {"Wind\\Saxophone\\Alto Sax", kMelodic, P(65)},
      {"Wind\\Saxophone\\Baritone Sax", kMelodic, P(67)},
      {"Wind\\Saxophone\\Soprano Sax", kMelodic, P(64)},
      {"Wind\\Saxophone\\Tenor Sax", kMelodic, P(66)},
      {"Wind\\Shakuhachi\\Shakuhachi", kMelodic, P(77)},
      {"Wind\\Shehnai\\Shehnai", kMelodic, P(111)},
      {"Wind\\Trombone\\Trombone", kMelodic, P(57)},
      {"Wind\\Trumpet\\Trumpet", kMelodic, P(56)},
      {"Wind\\Trumpet\\Muted Trumpet", kMelodic, P(59)},
      {"Wind\\Tuba\\Tuba", kMelodic, P(58)},
      {"Wind\\Voice\\Breath Noise\\Breath Noise", kMelodic, P(121)},
      {"Wind\\Voice\\Choir\\Choir Aahs", kMelodic, P(52)},
      {"Wind\\Voice\\Echo Drops\\Echo Drops", kMelodic, P(102)},
      {"Wind\\Voice\\Solo Vox\\Solo Vox", kMelodic, P(85)},
      {"Wind\\Voice\\Space Voice\\Space Voice", kMelodic, P(91)},
      {"Wind\\Voice\\Voice Oohs\\Voice Oohs", kMelodic, P(53)},
      {"Wind\\Voice\\Wah-Wah\\Guitar Wah", kMelodic, P(28)},
      {"Wind\\Voice\\Whistle\\Whistle Voice", kMelodic, P(78)},
      {"Wind\\Whistle\\Whistle", kMelodic, P(78)},
  };
  return table;
}

// Program of the kit to use when the SoundFont lacks aKit: its base kit, then the standard kit.
int FindKit(const VxSf2Data& aSrc, int aKit) {
  // The candidates go from the nearest to the most general. Kit 2 tries 2, 0, 0, 0; kit 25 tries
  // 25, 24, 24, 0; kit 40 tries 40, 40, 0, 0. A repeated number merely repeats a failed search.
  for (int kit : {aKit, aKit - aKit % 8, aKit == kTr808 ? kElectronic : kStandard, kStandard}) {
    const int found = FindSf2Preset(aSrc, 128, kit);
    // The value is an index into mPresets, as the builders expect, not a kit number. Index 0 is a
    // valid hit, hence the test for 0 and above.
    if (found >= 0) {
      return found;
    }
  }
  // Reached when even the standard kit is absent; BuildInstrumentSound turns it into an error.
  return -1;
}

// Gives an index into mPresets or -1, like FindKit. The fallback changes the bank but keeps the
// program: bank 2, program 127 becomes bank 0, program 127. For bank 0 the second search can only
// fail again, so a missing program still gives -1.
int FindProgram(const VxSf2Data& aSrc, int aBank, int aProgram) {
  const int found = FindSf2Preset(aSrc, aBank, aProgram);
  return found >= 0 ? found : FindSf2Preset(aSrc, 0, aProgram);
}

}  // namespace

// Gives the whole list in its final order. Both the pack of an instrument and its place in that
// pack follow from this order, so a change to the sorting or to the paths regroups the packs.
std::vector<VxInstrumentDef> InstrumentTable() {
  std::vector<VxInstrumentDef> table = NamedInstruments();
  std::set<std::string> paths;
  // The named paths have to be known before the loop below, or a generated path could repeat one
  // of them unnoticed.
  for (const VxInstrumentDef& s : table) {
    paths.insert(s.mPath);
  }
  // One standard-kit sound in the first folder of every percussion key.
  for (const VxPercussionCriteria& c : VX_PERCUSSION_MAP) {
    std::string folder(c.Paths()[0]);
    // The cut goes by length and does not look at the characters, so the first path of each entry
    // in VX_PERCUSSION_MAP has to end in those two.
    folder.resize(folder.size() - 2);  // drop "\+"
    // A first path of "Percussion\Unpitched\Side Stick\+" gives the leaf "Side Stick" and the new
    // path "Percussion\Unpitched\Side Stick\Standard Side Stick". The named table already has that
    // one, so the test below makes it "Standard Side Stick 2".
    const std::string leaf = folder.substr(folder.rfind('\\') + 1);
    std::string path = folder + "\\Standard " + leaf;
    // The clash can be with a named instrument or with an earlier percussion key that has the same
    // first folder.
    if (paths.count(path)) {
      path += " 2";
    }
    // Recorded at once, so that the keys still to come are compared with it too.
    paths.insert(path);
    table.push_back({path, kDrum, D(kStandard, c.mKey)});
  }
  // Sorting moves the generated drums next to the named ones of their folder. Each pack is a run
  // of this order, so it holds neighbouring folders, and the name taken from its first instrument
  // suits it. Characters compare by code, so the "12 String" guitar folder comes before "Acoustic
  // Bass".
  std::sort(table.begin(), table.end(),
            [](const VxInstrumentDef& a, const VxInstrumentDef& b) { return a.mPath < b.mPath; });
  return table;
}

// Entry i of the result is the pack, counted from 1, of table entry i. Packs get runs of
// neighbours whose sizes differ by at most one. The cuts depend on the total, so adding one
// instrument to the table can move others into another pack.
std::vector<int> InstrumentPackNumbers(std::size_t aInstrumentCount) {
  std::vector<int> packs(aInstrumentCount);
  for (std::size_t i = 0; i < aInstrumentCount; ++i) {
    // Multiplying before dividing spreads the remainder over the packs. With 10 instruments and a
    // pack count of 3, indexes 0 to 3 go to pack 1, 4 to 6 to pack 2 and 7 to 9 to pack 3. As i is
    // below the instrument count, the quotient stays below the pack count. With no instruments the
    // loop does not run, so there is no division by zero.
    packs[i] = static_cast<int>(i * VX_INSTRUMENT_PACK_COUNT / aInstrumentCount) + 1;
  }
  return packs;
}

// Works in three steps: find the presets in the source, build a one-preset SoundFont from them in
// out, and turn that into bytes. aBytes is handed only to the last step, so a failure in the first
// two leaves it as it was.
bool BuildInstrumentSound(const VxSf2Data& aSrc, const VxInstrumentDef& aDef, std::vector<uint8_t>& aBytes,
                          std::string& aError) {
  // In a path without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole path
  // becomes the name.
  const std::string name = aDef.mPath.substr(aDef.mPath.rfind('\\') + 1);
  const VxInstrumentSource& s = aDef.mSource;
  VxSf2Data out;
  bool built = false;
  switch (s.mKind) {
    case VxInstrumentSource::kProgram:
    case VxInstrumentSource::kLayer: {
      // Holds one index for a program and two for a layer. Their order is the order of the zones
      // in the result.
      std::vector<int> presets{FindProgram(aSrc, s.mBank, s.mProgram)};
      if (s.mKind == VxInstrumentSource::kLayer) {
        // L has no bank argument, so the second program comes from bank 0 like the first.
        presets.push_back(FindProgram(aSrc, 0, s.mProgram2));
      }
      // Tested here so that the message can name a program. BuildSinglePresetSf2 would refuse a -1
      // as well, but just with "no such preset".
      if (std::find(presets.begin(), presets.end(), -1) != presets.end()) {
        aError = "no preset for program " + std::to_string(s.mProgram);
        return false;
      }
      built = BuildSinglePresetSf2(aSrc, presets, name, out, aError);
      break;
    }
    case VxInstrumentSource::kDrumKey:
    case VxInstrumentSource::kKit: {
      // For both kinds mProgram is a kit number. The kit found may be a fallback; if that one has
      // no sound at the wanted key, BuildDrumKeySf2 reports it.
      const int kit = FindKit(aSrc, s.mProgram);
      if (kit < 0) {
        aError = "no drum kit";
        return false;
      }
      // The braces make a list of one preset index. A whole kit takes the same way as a program,
      // so its drums keep their keys, while a single drum is cut out and moved to key 60.
      built = s.mKind == VxInstrumentSource::kKit ? BuildSinglePresetSf2(aSrc, {kit}, name, out, aError)
                                                  : BuildDrumKeySf2(aSrc, kit, s.mKey, name, out, aError);
      break;
    }
  }
  // The builder has already put its reason in aError.
  if (!built) {
    return false;
  }
  return WriteSf2Bytes(out, aBytes, aError);
}

// Packs are built and written one after the other. A failure ends the run at once with the reason
// in aError, and the packs written before it stay in the folder.
bool BuildInstrumentPacks(const std::string& aSf2Path, const std::string& aOutFolder, std::string& aError) {
  VxSf2Data src;
  VxSf2ReadOptions options;
  // The builders copy sample points, so these have to be loaded here; CheckSource refuses a source
  // whose points were counted but not loaded.
  options.mSampleData = true;
  if (!ReadSf2File(aSf2Path, src, options, aError)) {
    aError = aSf2Path + ": " + aError;
    return false;
  }
  std::error_code ec;
  // This form reports through ec instead of throwing. The value is not looked at: an existing
  // folder is no error, and one that could not be made shows up when the first pack file is
  // written.
  std::filesystem::create_directories(aOutFolder, ec);
  const std::vector<VxInstrumentDef> table = InstrumentTable();
  // Runs parallel to table, so both are read with the same index and neither may be reordered from
  // here on.
  const std::vector<int> packNumbers = InstrumentPackNumbers(table.size());
  // Counts from 1, as InstrumentPackNumbers does.
  for (int pack = 1; pack <= VX_INSTRUMENT_PACK_COUNT; ++pack) {
    // Holds the sounds of the current pack only; they are freed before the next pack is started.
    std::vector<VxPackInstrument> instruments;
    std::string name;
    for (std::size_t i = 0; i < table.size(); ++i) {
      // Skipping keeps the table's order, so the index of each pack is sorted by path as well.
      if (packNumbers[i] != pack) {
        continue;
      }
      VxPackInstrument inst;
      inst.path = table[i].mPath;
      inst.kind = static_cast<uint8_t>(table[i].mKind);
      std::string error;
      // The builders' messages do not say which instrument they were working on, so its path goes
      // in front. One instrument that cannot be built stops the run before its pack is written.
      if (!BuildInstrumentSound(src, table[i], inst.soundFont, error)) {
        aError = table[i].mPath + ": " + error;
        return false;
      }
      // The first instrument of the pack sets the name, and the later ones find it filled.
      if (name.empty()) {
        // The pack is named after the folder of its first instrument.
        name = inst.path.substr(0, inst.path.rfind('\\'));
        // "Strings\Guitar\Electric\Distortion\Distortion Guitar" gives "Strings Guitar Electric
        // Distortion". That has 34 characters, so the cut below leaves "Strings Guitar Electric
        // Distorti".
        std::replace(name.begin(), name.end(), '\\', ' ');
        // The name field of the header has 32 bytes, and WriteVoicePack refuses a longer name
        // instead of shortening it.
        if (name.size() > 32) {
          name.resize(32);
        }
      }
      // The move empties inst, so the pack name has to be taken from its path before this point.
      instruments.push_back(std::move(inst));
    }
    // The packs carry a fixed date so that equal input gives equal bytes.
    if (!WriteVoicePack(aOutFolder, pack, name, 1, 1, 2025, instruments, aError)) {
      return false;
    }
  }
  return true;
}
