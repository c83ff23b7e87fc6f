/*
 * Writes a phrase pack as two files: an index with one record per phrase and a data file with the
 * notes those records point to by offset and size. WritePhrasePack checks its arguments and every
 * phrase while it builds both files in memory, so a refused phrase leaves nothing on disk. The
 * genre counts and the record count are known only after the last phrase and are then filled into
 * header bytes reserved at the start. Multi-byte numbers are stored high byte first. Failures
 * return false with the reason in aError.
 */
#include "VxPackKit.h"
#include "VxPackKitInternal.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "VxConstants.h"
#include "VxPhrasePackFile.h"

namespace {

// Stores the low 16 bits, high byte first: 0x1234 becomes 0x12, 0x34. Higher bits are dropped, so
// callers check the range beforehand.
void PutBe16(std::vector<uint8_t>& aOut, uint32_t aValue) {
  aOut.push_back(static_cast<uint8_t>(aValue >> 8));
  aOut.push_back(static_cast<uint8_t>(aValue));
}

void PutBe32(std::vector<uint8_t>& aOut, uint32_t aValue) {
  PutBe16(aOut, aValue >> 16);
  PutBe16(aOut, aValue & 0xFFFFu);
}

// Stores the bit pattern of the float, not a rounded number: 1.0 becomes 3F 80 00 00.
void PutFloat(std::vector<uint8_t>& aOut, float aValue) {
  uint32_t bits;
  std::memcpy(&bits, &aValue, sizeof bits);
  PutBe32(aOut, bits);
}

}  // namespace

// Writes to a neighbouring ".part" file and renames it at the end, so a failed write leaves an
// existing file at aPath as it was.
bool WritePackFile(const std::string& aPath, const std::vector<uint8_t>& aBytes, std::string& aError) {
  const std::string temp = aPath + ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      aError = "cannot create " + temp;
      return false;
    }
    out.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
    // Closing flushes the buffered bytes, so a full disk may show up only here; the stream is
    // tested after it for that reason.
    out.close();
    if (!out) {
      aError = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, aPath, ec);
  if (ec) {
    aError = "cannot rename " + temp + ": " + ec.message();
    return false;
  }
  return true;
}

bool CheckPackHeaderArgs(int aPackNumber, const std::string& aName, int aDay, int aMonth, int aYear,
                         std::string& aError) {
  if (aPackNumber < 1 || aPackNumber > 999) {
    aError = "pack number outside 1..999";
    return false;
  }
  if (aName.size() > VX_PHRASE_NAME_SIZE) {
    aError = "pack name longer than 32 bytes";
    return false;
  }
  // The year is stored in one byte as its distance from 2000, which gives the range 2000 to 2255.
  if (aDay < 1 || aDay > 31 || aMonth < 1 || aMonth > 12 || aYear < 2000 || aYear > 2255) {
    aError = "date outside the header's range";
    return false;
  }
  return true;
}

// Expects arguments that passed CheckPackHeaderArgs. The name field has a fixed size and is padded
// with zeros; a name that fills it has no zero at its end.
void PutPackHeader(std::vector<uint8_t>& aOut, const char* aId, const std::string& aName, int aDay, int aMonth,
                   int aYear) {
  aOut.insert(aOut.end(), aId, aId + 4);
  aOut.push_back(1);
  aOut.push_back(static_cast<uint8_t>(aDay));
  aOut.push_back(static_cast<uint8_t>(aMonth));
  aOut.push_back(static_cast<uint8_t>(aYear - 2000));
  for (std::size_t i = 0; i < VX_PHRASE_NAME_SIZE; ++i) {
    aOut.push_back(i < aName.size() ? static_cast<uint8_t>(aName[i]) : 0);
  }
}

bool WritePhrasePack(const std::string& aFolder, int aPackNumber, const std::string& aName, int aDay, int aMonth,
                     int aYear, const std::vector<VxPackPhrase>& aPhrases, std::string& aError) {
  if (!CheckPackHeaderArgs(aPackNumber, aName, aDay, aMonth, aYear, aError)) {
    return false;
  }
  if (aPhrases.empty()) {
    aError = "a phrase pack needs at least one phrase";
    return false;
  }
  // Wider than the 16 bits stored in the file, so that the count 65536 can be seen and refused
  // instead of wrapping to 0.
  std::array<uint32_t, 256> genreCounts{};
  std::vector<uint8_t> dir;
  std::vector<uint8_t> data;
  PutPackHeader(dir, VX_PHRASE_DIR_ID, aName, aDay, aMonth, aYear);
  // The phrase records are appended behind this reserved space, so the header must have its full
  // size before the first one.
  dir.resize(VX_PHRASE_HEADER_SIZE, 0);  // counts and record count are filled in below
  data.insert(data.end(), VX_PHRASE_NOTES_ID, VX_PHRASE_NOTES_ID + 4);
  data.push_back(VX_PHRASE_PACK_VERSION);

  for (std::size_t i = 0; i < aPhrases.size(); ++i) {
    const VxPackPhrase& p = aPhrases[i];
    const std::string which = "phrase " + std::to_string(i) + ": ";
    if (p.notes.empty() || p.notes.size() > 65535) {
      aError = which + "needs 1 to 65535 notes";
      return false;
    }
    if (p.measures == 0) {
      aError = which + "length of 0 measures";
      return false;
    }
    if (p.genres.size() > 255 || p.soundKinds.size() > 255 || p.partTypes.size() > 255) {
      aError = which + "more than 255 codes in a list";
      return false;
    }
    std::vector<VxPackNote> notes = p.notes;
    // Sorts a copy by tick. The stable sort keeps notes of one tick in the order given, so equal
    // input yields equal bytes.
    std::stable_sort(notes.begin(), notes.end(),
                     [](const VxPackNote& a, const VxPackNote& b) { return a.tick < b.tick; });
    // Starts with the extremes swapped, so that the first note sets both; the check above
    // guarantees that there is one.
    uint8_t lowest = 127, highest = 0;
    double lengthSum = 0;
    for (const VxPackNote& n : notes) {
      if (n.pitch > 127 || n.velocity == 0 || n.velocity > 127 || n.length == 0) {
        aError = which + "a note with pitch above 127, velocity outside 1..127 or length 0";
        return false;
      }
      lowest = std::min(lowest, n.pitch);
      highest = std::max(highest, n.pitch);
      lengthSum += n.length;
    }
    // Cannot be zero, as phrases of 0 measures were refused above; the density divides by it.
    const double beats = static_cast<double>(p.measures) * VX_PHRASE_BEATS_PER_MEASURE;
    const auto density = static_cast<float>(static_cast<double>(notes.size()) * VX_NOTE_DENSITY_BEATS / beats);
    const auto average = static_cast<float>(lengthSum / static_cast<double>(notes.size()) / VX_NOTE_LENGTH_UNIT_TICKS);
    const uint64_t offset = data.size();
    const uint64_t size = notes.size() * VX_PHRASE_NOTE_SIZE;
    // Added in 64 bits, because the record stores offset and size in 32. Offsets count from the
    // start of the data file, so the first phrase's notes begin at 5, behind the id and the
    // version byte.
    if (offset + size > UINT32_MAX) {
      aError = "note data past 4 GiB";
      return false;
    }
    for (const VxPackNote& n : notes) {
      PutBe32(data, n.tick);
      PutBe32(data, n.length);
      data.push_back(n.pitch);
      data.push_back(n.velocity);
    }
    PutBe32(dir, static_cast<uint32_t>(offset));
    PutBe32(dir, static_cast<uint32_t>(size));
    // Each list is its length in one byte followed by its codes. Records therefore differ in size,
    // and a reader has to walk them in order.
    for (const std::vector<uint8_t>* list : {&p.genres, &p.soundKinds, &p.partTypes}) {
      dir.push_back(static_cast<uint8_t>(list->size()));
      dir.insert(dir.end(), list->begin(), list->end());
    }
    dir.push_back(p.measures);
    PutBe16(dir, p.tempo);
    dir.push_back(lowest);
    dir.push_back(highest);
    PutBe16(dir, static_cast<uint32_t>(notes.size()));
    PutFloat(dir, density);
    PutFloat(dir, average);

    // Counts a phrase once per genre even if its list repeats one: the list 36, 36, 40 adds one to
    // 36 and one to 40, while the record keeps the list as given.
    std::bitset<256> seen;
    for (uint8_t g : p.genres) {
      if (!seen.test(g)) {
        seen.set(g);
        if (++genreCounts[g] > 65535) {
          aError = "more than 65535 phrases of genre " + std::to_string(g) + " in one pack";
          return false;
        }
      }
    }
  }
  // Two bytes per genre, high byte first: a count of 300 is stored as 1, 44.
  for (std::size_t g = 0; g < 256; ++g) {
    dir[VX_PHRASE_COUNTS_AT + 2 * g] = static_cast<uint8_t>(genreCounts[g] >> 8);
    dir[VX_PHRASE_COUNTS_AT + 2 * g + 1] = static_cast<uint8_t>(genreCounts[g]);
  }
  const auto records = static_cast<uint32_t>(aPhrases.size());
  for (int b = 0; b < 4; ++b) {
    dir[VX_PHRASE_RECORDS_AT + b] = static_cast<uint8_t>(records >> (24 - 8 * b));
  }

  const std::filesystem::path folder(aFolder);
  return WritePackFile((folder / PhrasePackIndexName(aPackNumber, 1)).string(), dir, aError) &&
         WritePackFile((folder / PhrasePackDataName(aPackNumber, 1)).string(), data, aError);
}
