/*
 * Turns the key table's entries into text for people, translated or in the platform's key
 * notation.
 */
#include "calculator2/key_names.h"

#include <QCoreApplication>
#include <QKeySequence>

#include <string>

namespace tobrin {

QString SpokenName(const Key& key) {
  const std::string spoken(key.spoken);
  return QCoreApplication::translate("tobrin::Keys", spoken.c_str());
}

QString ShortcutText(std::string_view shortcut) {
  const QString text = QString::fromUtf8(shortcut.data(), static_cast<qsizetype>(shortcut.size()));
  // Empty text and single characters bypass QKeySequence, which would turn "r" into "R".
  if (text.size() <= 1) return text;
  return QKeySequence::fromString(text, QKeySequence::PortableText)
      .toString(QKeySequence::NativeText);
}

}  // namespace tobrin
