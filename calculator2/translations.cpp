/*
 * Loads a locale's translation files into translators owned by the application, whose shared
 * object name lets the next call find and replace them.
 */
#include "calculator2/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tobrin {

namespace {
constexpr const char* kTranslatorName = "tobrin-translator";
}  // namespace

void InstallTranslations(QCoreApplication& app, const QLocale& locale) {
  for (QTranslator* old :
       app.findChildren<QTranslator*>(kTranslatorName, Qt::FindDirectChildrenOnly)) {
    QCoreApplication::removeTranslator(old);
    delete old;
  }
  const auto install = [&](const QString& name, const QString& directory) {
    auto* translator = new QTranslator(&app);
    translator->setObjectName(kTranslatorName);
    // For de_DE this tries names such as qtbase_de_DE, then qtbase_de.
    if (translator->load(locale, name, "_", directory)) {
      QCoreApplication::installTranslator(translator);
    } else {
      delete translator;
    }
  };
  install("qtbase", QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  // Installed last so that it is asked first: Qt searches the newest translator before older ones.
  install("tobrin", ":/i18n");
}

}  // namespace tobrin
