#pragma once

#include <QLocale>

class QCoreApplication;

namespace tobrin {

// Installs the translations for `locale`'s languages into `app`: Qt's own
// (the standard buttons and menus) and Tobrin's, which are built into the
// program. Any installed before are removed first, so a second call
// switches the language of every text translated after it; a window already
// made keeps the texts it was made with. Under an English or C locale
// nothing is installed and every text stays as written in the code.
void InstallTranslations(QCoreApplication& app, const QLocale& locale);

}  // namespace tobrin
