// Canvas views on the offscreen platform. Goals: a full piano-roll redraw of 500 notes under 4 ms; a full
// grid redraw of 16 tracks x 64 measures under 10 ms; a playhead update repaints only its strip (a
// fraction of the full redraw); the MIDI-input thread holds the recording lock under 100 us.
// Run with --benchmark_repetitions=10 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "VxArrangeGrid.h"
#include "VxConstants.h"
#include "VxInstrumentRef.h"
#include "VxLog.h"
#include "VxPianoRoll.h"

namespace {

// 500 notes over 8 measures: chords and runs across five octaves.
std::shared_ptr<VxPhrase> FiveHundredNotes() {
  auto phrase = std::make_shared<VxPhrase>();
  for (int i = 0; i < 500; ++i) {
    const std::int64_t tick = (i * 64) % 32000;
    phrase->AddNote(36 + (i * 7) % 60, tick, 60 + (i % 5) * 120, 20 + (i * 13) % 108);
  }
  return phrase;
}

// 16 tracks; 16 slots of 4-measure parts, each with two 2-measure passages per track: 64 measures,
// 512 blocks.
std::shared_ptr<VxTune> SixteenBySixtyFour() {
  auto song = std::make_shared<VxTune>();
  for (int track = 0; track < 16; ++track) {
    auto lane = std::make_shared<VxLane>();
    lane->SetName("Track " + std::to_string(track));
    song->AddTrack(lane, true);
  }
  for (int slot = 0; slot < 16; ++slot) {
    auto part = std::make_shared<VxPartModel>(slot % 4, 1, "Part " + std::to_string(slot));
    for (int track = 0; track < 16; ++track) {
      for (int half = 0; half < 2; ++half) {
        auto passage = std::make_shared<VxPassage>(0, track, 1 + slot % 3, half, 0);
        passage->AddNote(60, 0, 2 * VX_TICKS_PER_MEASURE, 100);
        auto placement = std::make_shared<VxPlacement>(passage);
        placement->SetOffset(2 * half);
        part->GetPlacements().push_back(placement);
      }
    }
    auto formSlot = std::make_shared<VxFormSlot>();
    formSlot->SetPartModel(part);
    song->GetForm().push_back(formSlot);
  }
  return song;
}

// Lays the widget out on the offscreen screen, so that its model knows its size.
void Show(QWidget& aWidget, int aWidth, int aHeight) {
  aWidget.resize(aWidth, aHeight);
  aWidget.show();
  QApplication::processEvents();
}

void PianoRollFullRedraw(benchmark::State& aState) {
  VxPianoRoll roll;
  Show(roll, 1000, 600);
  roll.Model().ShowItem(FiveHundredNotes());
  roll.Model().MovePlayhead(5000);
  QImage image(roll.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : aState) {
    roll.Model().Redraw();
    roll.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(PianoRollFullRedraw)->Unit(benchmark::kMillisecond);

// The two halves of the full redraw: building the drawing lists, and painting them.
void PianoRollDrawingLists(benchmark::State& aState) {
  VxPianoRoll roll;
  Show(roll, 1000, 600);
  roll.Model().ShowItem(FiveHundredNotes());
  for (auto _ : aState) {
    roll.Model().Redraw();
    benchmark::DoNotOptimize(roll.Model().MainLayer().data());
  }
}
BENCHMARK(PianoRollDrawingLists)->Unit(benchmark::kMillisecond);

void PianoRollPaint(benchmark::State& aState) {
  VxPianoRoll roll;
  Show(roll, 1000, 600);
  roll.Model().ShowItem(FiveHundredNotes());
  QImage image(roll.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : aState) {
    roll.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(PianoRollPaint)->Unit(benchmark::kMillisecond);

void PianoRollPlayheadUpdate(benchmark::State& aState) {
  VxPianoRoll roll;
  Show(roll, 1000, 600);
  roll.Model().ShowItem(FiveHundredNotes());
  std::int64_t tick = 0;
  for (auto _ : aState) {
    roll.Model().MovePlayhead(tick = (tick + 50) % 32000);
    QApplication::processEvents();
  }
}
BENCHMARK(PianoRollPlayheadUpdate)->Unit(benchmark::kMillisecond);

void GridFullRedraw(benchmark::State& aState) {
  VxArrangeGrid grid;
  Show(grid, 3200, 540);
  grid.Model().SetSong(SixteenBySixtyFour());
  grid.Model().MovePlayhead(20000);
  QImage image(grid.size(), QImage::Format_ARGB32_Premultiplied);
  for (auto _ : aState) {
    grid.Model().Redraw();
    grid.render(&image);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(GridFullRedraw)->Unit(benchmark::kMillisecond);

void GridDrawingLists(benchmark::State& aState) {
  VxArrangeGrid grid;
  Show(grid, 3200, 540);
  grid.Model().SetSong(SixteenBySixtyFour());
  for (auto _ : aState) {
    grid.Model().Redraw();
    benchmark::DoNotOptimize(grid.Model().MainLayer().data());
  }
}
BENCHMARK(GridDrawingLists)->Unit(benchmark::kMillisecond);

void GridPlayheadUpdate(benchmark::State& aState) {
  VxArrangeGrid grid;
  Show(grid, 3200, 540);
  grid.Model().SetSong(SixteenBySixtyFour());
  std::int64_t tick = 0;
  for (auto _ : aState) {
    grid.Model().MovePlayhead(tick = (tick + 200) % 256000);
    QApplication::processEvents();
  }
}
BENCHMARK(GridPlayheadUpdate)->Unit(benchmark::kMillisecond);

// The MIDI-input thread's recording call, which does all its work under the recording lock: a note-on
// appends a note to a phrase of 500, a note-off fixes its length. Without a second thread this is the
// time the lock is held.
void RecordingLockHold(benchmark::State& aState) {
  VxPianoRollModel roll;
  roll.SetViewSize(1000, 600);
  auto phrase = FiveHundredNotes();
  roll.ShowItem(phrase);
  roll.StartRecording(0, 0, 0);
  roll.SetCountIn(0);
  std::int64_t step = 0;
  for (auto _ : aState) {
    VxLiveMidiMessage message{step % 2 == 0 ? VX_MIDI_NOTE_ON : VX_MIDI_NOTE_OFF, 60 + (step / 2) % 24, 90, 0};
    roll.RecordMidiMessage(step * 10, message);
    if (++step % 2000 == 0) {
      aState.PauseTiming();
      phrase->GetNotes()->resize(500);
      aState.ResumeTiming();
    }
  }
}
BENCHMARK(RecordingLockHold)->Unit(benchmark::kMicrosecond);

// The same call while a second thread plays the GUI thread, growing the held notes and redrawing the
// roll's model (500 notes) without pause: the call then also waits for the redraw's copy of the notes.
// Reports the 99th percentile and the longest call as counters.
void RecordingDuringRedraws(benchmark::State& aState) {
  VxPianoRollModel roll;
  roll.SetViewSize(1000, 600);
  auto phrase = FiveHundredNotes();
  roll.ShowItem(phrase);
  roll.StartRecording(0, 0, 0);
  roll.SetCountIn(0);
  std::atomic<bool> running{true};
  std::thread gui([&] {
    std::int64_t tick = 0;
    while (running) {
      roll.GrowHeldNotes(tick += 50);
      roll.Redraw();
    }
  });
  std::vector<double> calls;
  std::int64_t step = 0;
  for (auto _ : aState) {
    VxLiveMidiMessage message{step % 2 == 0 ? VX_MIDI_NOTE_ON : VX_MIDI_NOTE_OFF, 60 + (step / 2) % 24, 90, 0};
    const auto start = std::chrono::steady_clock::now();
    roll.RecordMidiMessage(step * 10, message);
    calls.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (++step % 2000 == 0) {
      aState.PauseTiming();
      auto lock = roll.LockNotes();
      phrase->GetNotes()->resize(500);
      aState.ResumeTiming();
    }
  }
  running = false;
  gui.join();
  std::sort(calls.begin(), calls.end());
  if (!calls.empty()) {
    aState.counters["p99_us"] = calls[calls.size() * 99 / 100];
    aState.counters["longest_us"] = calls.back();
  }
}
BENCHMARK(RecordingDuringRedraws)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(14);
  QApplication::setFont(font);
  SetLogConsoleWriter([](std::string_view) {});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
