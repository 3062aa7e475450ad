// A fork board of 32,767 message areas in the shipped layout: its open
// (the document, the records, a slot each) and its save after an edit
// (planned, read back by the library and compared), each against the
// library's own parse of the same file, run alongside in turns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include <toml++/toml.h>

#include "bench_checks.h"
#include "ctl/toml_form.h"

namespace {

constexpr int kAreas = 32767;
constexpr double kLimit = 1.5;

// Every key written, one blank line after each table, a division every
// 1,000 areas, as the fork's own files are laid out.
std::string ForkMsgToml(int areas) {
  std::string out;
  for (int i = 1; i <= areas; ++i) {
    std::string n = std::to_string(i), div = "d" + std::to_string(i / 1000);
    out += "[[area]]\nname = \"" + n + "\"\ndescription = \"Message area number " + n +
           "\"\nacs = \"Demoted\"\nmenu = \"\"\ndivision = \"" + div + "\"\ntag = \"AREA" + n +
           "\"\npath = \"data/msgbase/e" + n +
           "\"\nowner = \"\"\norigin = \"\"\nattach_path = \"\"\nbarricade = \"\"\n"
           "style = [\"Squish\", \"Echo\", \"Pub\", \"Pvt\"]\nrenum_max = 500\nrenum_days = 30\n\n";
  }
  for (int d = 0; d <= areas / 1000; ++d) {
    std::string k = "d" + std::to_string(d);
    out += "[[division]]\nname = \"" + k + "\"\nkey = \"" + k + "\"\ndescription = \"Areas\"\nacs = \"\"\n"
           "display_file = \"\"\nlevel = 0\n\n";
  }
  return out;
}

struct Opened {
  qv::TomlDocument doc;
  std::vector<qv::MsgAreaRecord> recs;
  std::vector<qv::LaterSlot> slots;
};

void Open(const std::string& bytes, Opened& o) {
  o.doc = qv::ParseTomlAreas(bytes, qv::LaterKind::Msg, "areas.toml");
  o.recs.resize(o.doc.areas.size());
  o.slots.resize(o.doc.areas.size());
  for (std::size_t a = 0; a < o.doc.areas.size(); ++a) {
    o.recs[a] = qv::TomlRecord<qv::MsgAreaRecord>(o.doc, a);
    o.slots[a] = {static_cast<int>(a), qv::TomlLongValues<qv::MsgAreaRecord>(o.doc, a)};
  }
}

void LibraryParse(const std::string& bytes) {
  toml::table t = toml::parse(std::string_view(bytes), std::string_view("areas.toml"));
  benchmark::DoNotOptimize(t);
}

double MedianRatio(std::vector<double> r) {
  std::sort(r.begin(), r.end());
  std::size_t n = r.size();
  return n == 0 ? 0 : n % 2 ? r[n / 2] : (r[n / 2 - 1] + r[n / 2]) / 2;
}

// Ours against the library's parse, taking turns at going first.
template <class Ours>
void Against(benchmark::State& state, const std::string& bytes, Ours ours) {
  std::vector<double> ratios;
  double sumOurs = 0, sumBase = 0;
  bool baseFirst = false;
  for (auto _ : state) {
    double t = 0, b = 0;
    if (baseFirst) b = qv::bench::Seconds([&] { LibraryParse(bytes); });
    t = qv::bench::Seconds(ours);
    if (!baseFirst) b = qv::bench::Seconds([&] { LibraryParse(bytes); });
    baseFirst = !baseFirst;
    sumOurs += t, sumBase += b;
    ratios.push_back(t / b);
    state.SetIterationTime(t);
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = sumOurs / n * 1e3;
  state.counters["library_ms"] = sumBase / n * 1e3;
  state.counters["mib"] = static_cast<double>(bytes.size()) / (1 << 20);
  qv::bench::Check(state, "ratio", MedianRatio(std::move(ratios)), kLimit);
}

void BM_TomlOpen(benchmark::State& state) {
  const std::string bytes = ForkMsgToml(kAreas);
  std::size_t areas = 0;
  Against(state, bytes, [&] {
    Opened o;
    Open(bytes, o);
    areas = o.recs.size();
  });
  if (areas != kAreas) state.SkipWithError("areas missing");
}
BENCHMARK(BM_TomlOpen)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// One description changed, one area killed and one added at the top.
void BM_TomlSave(benchmark::State& state) {
  const std::string bytes = ForkMsgToml(kAreas);
  Opened o;
  Open(bytes, o);
  o.recs[kAreas / 2].MsgInfo.Set("Changed");
  o.slots[kAreas / 2].edited = true;
  o.recs.erase(o.recs.begin() + 10);
  o.slots.erase(o.slots.begin() + 10);
  qv::MsgAreaRecord fresh = o.recs[0];
  fresh.AreaName.Set("NEW");
  o.recs.insert(o.recs.begin(), fresh);
  o.slots.insert(o.slots.begin(), qv::LaterSlot{});
  const qv::TomlAt<qv::MsgAreaRecord> at = [&](std::size_t n) { return o.recs[n]; };
  bool ok = true;
  Against(state, bytes, [&] {
    qv::TomlSave s = qv::PlanTomlSave<qv::MsgAreaRecord>(o.doc, o.slots, at, "areas.toml");
    ok = ok && s.problems.empty() && s.saved && s.saved->areas.size() == static_cast<std::size_t>(kAreas);
  });
  if (!ok) state.SkipWithError("the save was refused");
}
BENCHMARK(BM_TomlSave)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return qv::bench::RunWithChecks(argc, argv); }
