/*
 * Swaps QLocale's default and the single Qt translator held in Installed() on each language
 * change, which arrives through the listener that StartFollowingLanguage sets.
 */
#include "vcl/qt/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "vcl/Texts.h"

namespace vcl::qt {

namespace {

QTranslator*& Installed() {
  static QTranslator* translator = nullptr;
  return translator;
}

void RemoveTranslator() {
  QTranslator*& t = Installed();
  if (t == nullptr) return;
  // Qt can take the translator out only while an application object exists; it is deleted either
  // way.
  if (QCoreApplication::instance() != nullptr) QCoreApplication::removeTranslator(t);
  delete t;
  t = nullptr;
}

void Follow(const std::string& code) { FollowLanguage(code); }

}  // namespace

bool FollowLanguage(const std::string& Code) {
  RemoveTranslator();
  if (Code.empty()) {
    QLocale::setDefault(QLocale::system());
    return true;
  }
  QLocale::setDefault(QLocale(QString::fromStdString(Code)));
  if (QCoreApplication::instance() == nullptr) return false;
  auto* translator = new QTranslator();
  if (!translator->load(QStringLiteral("qtbase_") + QString::fromStdString(Code),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  Installed() = translator;
  return true;
}

void StartFollowingLanguage() { SetLanguageListener(Follow); }

void StopFollowingLanguage() {
  // The listener goes first, so that no later language change installs a translator again after
  // the removal.
  SetLanguageListener(nullptr);
  RemoveTranslator();
}

}  // namespace vcl::qt
