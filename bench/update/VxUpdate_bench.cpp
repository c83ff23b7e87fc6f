// The file work of an update: the CRC-32 of an installed file (the copy step reads every file of the
// running version), its CRC-32 and SHA-256 together (the copy step's check and the switch's check),
// and unpacking one downloaded archive with its checks (the transfer thread's work per file), stored
// and LZMA2-compressed. Each over a 64 MiB file (the archives 16 MiB), warm in the page cache.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "VxArchiveUnpack.h"
#include "VxFileDigest.h"
#include "VxRefRelease.h"
#include "VxSelfUpdate.h"

namespace fs = std::filesystem;

namespace {

// A folder with a 64 MiB installed file and two 16 MiB archives, made once.
struct Files {
  Files() {
    folder = fs::temp_directory_path() / ("vxupdate-bench-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::mt19937 gen(11);
    std::string bytes(64u << 20, '\0');
    // Code-like bytes: compressible, but not trivially.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((gen() % 7 == 0) ? gen() : i % 64);
    std::ofstream(folder / "installed.so", std::ios::binary) << bytes;
    std::ofstream(folder / "download.so", std::ios::binary) << bytes.substr(0, 16u << 20);
    VxFileToPack download;
    download.mPath = (folder / "download.so").string();
    download.mFd = ::open(download.mPath.c_str(), O_RDONLY | O_CLOEXEC);
    ::fstat(download.mFd, &download.mAsOpened);
    std::string error;
    PackSingleFileArchive(download, "download.so", folder / "stored.7z", 0, error);
    PackSingleFileArchive(download, "download.so", folder / "lzma.7z", 6, error);
    ::close(download.mFd);
  }
  ~Files() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  fs::path folder;
};

Files& Shared() {
  static Files files;
  return files;
}

void BM_InstalledFileCrc32(benchmark::State& aState) {
  const std::string path = (Shared().folder / "installed.so").string();
  for (auto _ : aState) benchmark::DoNotOptimize(VxSelfUpdate::ComputeFileCrc32(path));
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations()) * (64 << 20));
}
BENCHMARK(BM_InstalledFileCrc32)->Unit(benchmark::kMillisecond);

void BM_InstalledFileCrc32AndSha256(benchmark::State& aState) {
  const fs::path path = Shared().folder / "installed.so";
  for (auto _ : aState) {
    VxFileDigest digest;
    DigestFile(path, digest);
    benchmark::DoNotOptimize(digest.Sha256Text());
  }
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations()) * (64 << 20));
}
BENCHMARK(BM_InstalledFileCrc32AndSha256)->Unit(benchmark::kMillisecond);

void UnpackArchive(benchmark::State& aState, const char* aArchive) {
  const fs::path folder = Shared().folder;
  VxFileDigest digest;
  DigestFile(folder / "download.so", digest);
  VxExpectedFile expected;
  expected.mName = "download.so";
  expected.mSize = digest.Size();
  expected.mCrc = digest.CrcText();
  expected.mSha256 = digest.Sha256Text();
  for (auto _ : aState) {
    const VxUnpackResult result = UnpackExpectedFile(folder / aArchive, folder, expected);
    if (result.mCode != 0) aState.SkipWithError(result.mDetail.c_str());
    RemoveUnpackFolder(result);
  }
  aState.SetBytesProcessed(static_cast<std::int64_t>(aState.iterations()) * (16 << 20));
}

void BM_UnpackStoredArchive(benchmark::State& aState) { UnpackArchive(aState, "stored.7z"); }
BENCHMARK(BM_UnpackStoredArchive)->Unit(benchmark::kMillisecond);

void BM_UnpackLzma2Archive(benchmark::State& aState) { UnpackArchive(aState, "lzma.7z"); }
BENCHMARK(BM_UnpackLzma2Archive)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
