#include "calculator2/announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "calculator2/text_accessible.h"

namespace tobrin {

namespace {

// The notification inside the announcer, and the label inside it that
// holds the text: classes of their own, so that the accessibility factory
// can tell them apart.
class Notice : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

class NoticeText : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
};

// Nowhere on screen: with a size of nothing at the window's corner, flat
// review still found the announcement there and read it beside the display
// ("1234.5 1234.5"). A screen reader hears a notification from its event and
// its label, wherever it lies.
class Unplaced : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  QRect rect() const override { return {QPoint(-1, -1), QSize(0, 0)}; }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
  if (className == QLatin1String(Announcer::staticMetaObject.className())) {
    return new Unplaced(static_cast<QWidget*>(object), QAccessible::StatusBar);
  }
  if (className == QLatin1String(Notice::staticMetaObject.className())) {
    return new Unplaced(static_cast<QWidget*>(object), QAccessible::Notification);
  }
  if (className == QLatin1String(NoticeText::staticMetaObject.className())) {
    return new Unplaced(static_cast<QWidget*>(object), QAccessible::StaticText);
  }
  return nullptr;
}

}  // namespace

Announcer::Announcer(QWidget* parent)
    : QWidget(parent), notice_(new Notice(this)), text_(new NoticeText(notice_)) {
  InstallFactoryOnce(AnnouncerFactory);
  setFocusPolicy(Qt::NoFocus);
  notice_->setFocusPolicy(Qt::NoFocus);
  text_->setFocusPolicy(Qt::NoFocus);
  setGeometry(0, 0, 0, 0);
  notice_->setGeometry(0, 0, 0, 0);
  text_->setGeometry(0, 0, 0, 0);
}

void Announcer::Announce(const QString& text) {
  if (!QAccessible::isActive() || text.isEmpty()) return;
  text_->setAccessibleName(text);
  QAccessibleEvent shown(notice_, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&shown);
}

}  // namespace tobrin

// moc output compiled here rather than in a translation unit of its own,
// which would parse the Qt headers once more.
#include "announcer.moc"
#include "moc_announcer.cpp"
