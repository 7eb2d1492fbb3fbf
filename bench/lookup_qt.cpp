// Activating a panel whose lookup field lists the 100,000 vendors, on the Qt widget set
// (offscreen unless another platform is asked for), against a plain scan of the vendors
// that hands the same names to a QComboBox with one addItems call.
//
// Both timings end after the events the change posted have been handled.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include "BenchRig.h"
#include "PlainSqlite.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtWidgetSet.h"

namespace quaerix::bench {
namespace {

void Activate_Quaerix(benchmark::State& state) {
  const std::string path = LargeDatabasePath();
  int items = 0;
  for (auto _ : state) {
    TBenchPanel rig(path, TRigFields::VendorOnly);
    QCoreApplication::processEvents();
    {
      TMeasured measured(state);
      rig.panel->Open();
      QCoreApplication::processEvents();
    }
    auto* box = qobject_cast<QComboBox*>(vcl::qt::NativeWidget(rig.Field("Vendor").Editor1()));
    items = box != nullptr ? box->count() : 0;
  }
  if (items != kLargeDatabaseVendors)
    state.SkipWithError("the drop-down list does not hold every vendor");
  state.counters["items"] = items;
}

void Activate_Plain(benchmark::State& state) {
  TPlainDb db(LargeDatabasePath());
  QWidget window;
  window.resize(640, 480);
  window.show();
  int items = 0;
  for (auto _ : state) {
    auto* box = new QComboBox(&window);
    box->show();
    QCoreApplication::processEvents();
    {
      TMeasured measured(state);
      const TVendorList vendors = ScanVendors(db);
      QStringList names;
      names.reserve(static_cast<qsizetype>(vendors.Names.size()));
      for (const std::string& n : vendors.Names)
        names.append(QString::fromUtf8(n.data(), static_cast<qsizetype>(n.size())));
      box->addItems(names);
      QCoreApplication::processEvents();
    }
    items = box->count();
    delete box;
  }
  if (items != kLargeDatabaseVendors)
    state.SkipWithError("the drop-down list does not hold every vendor");
  state.counters["items"] = items;
}

}  // namespace
}  // namespace quaerix::bench

int main(int argc, char** argv) {
  using namespace quaerix::bench;
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  benchmark::Initialize(&argc, argv);
  KeepFreedMemory();
  static int qtArgc = 1;
  static char* qtArgv[] = {argv[0], nullptr};
  vcl::qt::StartQtWidgetSet(qtArgc, qtArgv);
  Tuned(benchmark::RegisterBenchmark("LookupActivationQt/Quaerix", Activate_Quaerix))
      ->Unit(benchmark::kMillisecond);
  Tuned(benchmark::RegisterBenchmark("LookupActivationQt/Plain", Activate_Plain))
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  vcl::qt::StopQtWidgetSet();
  return 0;
}
