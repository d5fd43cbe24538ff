/*
 * Stands on the accessibility bus in front of Qt's AT-SPI adaptor, checks each method call against
 * the tables of atspi_calls.h, and then answers it or hands it to the adaptor. Install() watches
 * for accessibility being switched on, and a timer then retries TakeOver() until the guard is
 * registered at the adaptor's path. From there messages enter through handleMessage(), whose
 * checks run in a fixed order because later ones rely on earlier ones: object, member, signature,
 * ranges, property. AnswerOwn() replies to the calls marked kOwn, with AllProperties() behind
 * GetAll.
 */
#include "calculator2/atspi_guard.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <memory>

#include "calculator2/atspi_calls.h"
#include "calculator2/text_accessible.h"

namespace tobrin::atspi {

// AT-SPI's reference to an object: its connection's name and its path.
struct ObjectReference {
  QString service;
  QDBusObjectPath path;
};

// One range of Text's GetBoundedRanges.
struct TextRange {
  int start = 0;
  int end = 0;
  QString text;
  QDBusVariant data;
};

using AttributeSet = QMap<QString, QString>;

// Begin and end make the two fields one D-Bus structure, "(so)", the type the property table gives
// for Parent, Caption and Summary. Without them they would go out as two separate values.
QDBusArgument& operator<<(QDBusArgument& out, const ObjectReference& reference) {
  out.beginStructure();
  out << reference.service << reference.path;
  out.endStructure();
  return out;
}
// Reads the fields in the order the operator above writes them; the two must change together.
const QDBusArgument& operator>>(const QDBusArgument& in, ObjectReference& reference) {
  in.beginStructure();
  in >> reference.service >> reference.path;
  in.endStructure();
  return in;
}
// Gives the structure "(iisv)". GetBoundedRanges sends only an empty list of these, but even an
// empty D-Bus array carries its element type, which QtDBus learns from this operator.
QDBusArgument& operator<<(QDBusArgument& out, const TextRange& range) {
  out.beginStructure();
  out << range.start << range.end << range.text << range.data;
  out.endStructure();
  return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, TextRange& range) {
  in.beginStructure();
  in >> range.start >> range.end >> range.text >> range.data;
  in.endStructure();
  return in;
}

}  // namespace tobrin::atspi

// The macro specialises a template in the global namespace, so it stands outside tobrin, and the
// types are in a named namespace that it can reach. It must come before the first
// QVariant::fromValue() of either type.
Q_DECLARE_METATYPE(tobrin::atspi::ObjectReference)
Q_DECLARE_METATYPE(tobrin::atspi::TextRange)

namespace tobrin {

namespace {

using atspi::AttributeSet;
using atspi::ObjectReference;
using atspi::TextRange;

// Qt's names for its connection to the accessibility bus and for the path
// its adaptor serves (every accessible object is a path below it, named by
// its QAccessible::uniqueId, and the application is "root").
const char* const kConnection = "a11y";
const char* const kAccessiblePath = "/org/a11y/atspi/accessible";
const char* const kRootPath = "/org/a11y/atspi/accessible/root";
const char* const kNullPath = "/org/a11y/atspi/null";
const char* const kProperties = "org.freedesktop.DBus.Properties";
// The one coordinate type that GetRangeExtents converts to; for other values the rectangle is
// replied as it was computed.
constexpr uint kCoordinatesOfWindow = 1;  // ATSPI_COORD_TYPE_WINDOW
// A text of Qt's own (a box's label, a dialog's field) is asked for each
// character's rectangle: no range is walked further than this, whatever
// its ends say. The window's own texts answer from the lines on screen.
constexpr int kLongestWalk = 4096;

// Turns a message's path into the object it names, the reverse of PathOf(). The root is tested
// first, as "root" is no number.
QAccessibleInterface* InterfaceAtPath(const QString& path) {
  if (path == QLatin1String(kRootPath)) {
    return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
  }
  const QString prefix = QLatin1String(kAccessiblePath) + '/';
  // The prefix ends in '/', so the bare accessible path itself names no object.
  if (!path.startsWith(prefix)) return nullptr;
  bool number = false;
  // The whole rest of the path must be a number: ".../accessible/12" gives id 12, while "12/3" or
  // nothing after the slash leaves `number` false and yields nullptr.
  const QAccessible::Id id = path.mid(prefix.size()).toUInt(&number);
  return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// A null or invalid object still gets a well-formed path, the null one, so a reference to a
// parent, caption or summary that does not exist can be sent like any other.
QString PathOf(QAccessibleInterface* object) {
  if (!object || !object->isValid()) return QLatin1String(kNullPath);
  if (object->role() == QAccessible::Application) return QLatin1String(kRootPath);
  return QLatin1String(kAccessiblePath) + '/' + QString::number(QAccessible::uniqueId(object));
}

// AT-SPI clients address an object by connection and path together; baseService() is the unique
// name the bus gave this connection.
ObjectReference ReferenceTo(QAccessibleInterface* object, const QDBusConnection& connection) {
  return {connection.baseService(), QDBusObjectPath(PathOf(object))};
}

// `object` must be non-null and valid, which handleMessage() makes sure of first. A true result is
// what allows later code to use the matching interface without testing it again.
bool Has(QAccessibleInterface* object, AtSpiNeeds needs, const QString& path) {
  switch (needs) {
    case AtSpiNeeds::kNothing: return true;
    // Decided by the path, the same one that InterfaceAtPath() resolves to the application object.
    case AtSpiNeeds::kRoot: return path == QLatin1String(kRootPath);
    case AtSpiNeeds::kText: return object->textInterface() != nullptr;
    case AtSpiNeeds::kEditable:
      // Qt reads the text interface's count to replace the whole text.
      return object->editableTextInterface() != nullptr && object->textInterface() != nullptr;
    case AtSpiNeeds::kValue: return object->valueInterface() != nullptr;
    case AtSpiNeeds::kTable: return object->tableInterface() != nullptr;
  }
  return false;
}

// Whether each int argument lies where its role (atspi_calls.h) says.
bool InRange(const AtSpiCall& call, const QList<QVariant>& in, QAccessibleInterface* object) {
  // Needs the signature and Has() to have been checked already: the first guarantees that in[i]
  // exists and is an int wherever a role is set, the second that the text or table interface used
  // below is not null.
  for (std::size_t i = 0; i < call.roles.size(); ++i) {
    const char role = call.roles[i];
    if (role == '.') continue;
    const qint64 value = in[qsizetype(i)].toInt();
    qint64 limit = 0;  // the largest value allowed, plus one
    switch (role) {
      // An offset may stand just behind the last character, hence the 1: a text of 5 characters
      // takes 0 to 5. The sum is done in 64 bits so that a huge count cannot overflow.
      case 'o': limit = qint64{object->textInterface()->characterCount()} + 1; break;
      // Counts the string argument just before this one, so "abc" allows a length of 0 to 3.
      case 'n': limit = in[i - 1].toString().size() + 1; break;
      case 'r': limit = object->tableInterface()->rowCount(); break;
      case 'c': limit = object->tableInterface()->columnCount(); break;
      case 'x':
        // Cells are numbered through the whole table: 3 rows of 4 columns allow 0 to 11. The
        // product is taken in 64 bits, since two large ints could overflow an int.
        limit =
            qint64{object->tableInterface()->rowCount()} * object->tableInterface()->columnCount();
        break;
    }
    // In an empty table the limit is 0, so every row, column or index is refused.
    if (value < 0 || value >= limit) return false;
  }
  return true;
}

QStringList EffectiveActions(QAccessibleInterface* object) {
  // As Qt's adaptor counts them: an object with a value can be stepped.
  QStringList actions;
  if (QAccessibleActionInterface* action = object->actionInterface()) {
    actions = action->actionNames();
  }
  if (object->valueInterface()) {
    for (const QString& step : {QAccessibleActionInterface::increaseAction(),
                                QAccessibleActionInterface::decreaseAction()}) {
      // An action the object already names is not added twice: one that lists only its own press
      // action and has a value ends with three, one that lists both steps itself stays at two.
      if (!actions.contains(step)) actions << step;
    }
  }
  return actions;
}

void Reply(const QDBusConnection& connection, const QDBusMessage& message,
           const QList<QVariant>& out) {
  connection.send(message.createReply(out));
}

void Refuse(const QDBusConnection& connection, const QDBusMessage& message,
            QDBusError::ErrorType type, const QString& why) {
  connection.send(message.createErrorReply(type, why));
}

// Whether the call's offset lies in the text, where Qt's own answer about
// it is as bounded as the text.
bool InText(QAccessibleTextInterface* text, int offset) {
  return offset >= 0 && offset <= text->characterCount();
}

// Replies with the attribute set and the run it covers. An offset outside the text is no error
// here: it gets an empty set and -1 for both ends.
void SendAttributes(const QDBusConnection& connection, const QDBusMessage& message,
                    QAccessibleTextInterface* text, int offset) {
  int start = -1;
  int end = -1;
  AttributeSet set;
  if (InText(text, offset)) {
    const QStringList pairs =
        text->attributes(offset, &start, &end).split(u';', Qt::SkipEmptyParts);
    for (const QString& pair : pairs) {
      const qsizetype colon = pair.indexOf(u':');
      // Only the first colon splits a pair, so a value may contain more of them: "a:b:c" becomes
      // "a" with "b:c". A pair with no colon, or with nothing before it, is dropped.
      if (colon > 0) set.insert(pair.left(colon).trimmed(), pair.mid(colon + 1).trimmed());
    }
  }
  Reply(connection, message, {QVariant::fromValue(set), start, end});
}

}  // namespace

// The adaptor becomes the guard's parent, so the guard is destroyed with it at the latest. The
// types are registered here because QtDBus can only send a custom type it has been told of, and no
// reply goes out before a guard exists.
AtSpiGuard::AtSpiGuard(QDBusVirtualObject* adaptor)
    : QDBusVirtualObject(adaptor), adaptor_(adaptor) {
  qDBusRegisterMetaType<ObjectReference>();
  qDBusRegisterMetaType<TextRange>();
  qDBusRegisterMetaType<QList<TextRange>>();
  qDBusRegisterMetaType<AttributeSet>();
}

void AtSpiGuard::Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // Qt registers its adaptor right after it tells the observers that
  // accessibility is on: look once the loop runs again, and a few times
  // more while the bus connection is being made.
  static Observer observer;
  // Qt keeps the pointer it is given, which is why the observer is static.
  QAccessible::installActivationObserver(&observer);
  // If accessibility is already on, the notification has passed, so it is played back by hand.
  if (QAccessible::isActive()) observer.accessibilityActiveChanged(true);
}

void AtSpiGuard::Observer::accessibilityActiveChanged(bool active) {
  if (!active) return;
  // The timer belongs to the application and ends itself after success or after the 50th failed
  // try, about five seconds at 100 ms each. It uses deleteLater() because it is still inside its
  // own signal. The lambda shares ownership of the count, which goes when the connection does.
  auto* timer = new QTimer(QCoreApplication::instance());
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, tries] {
    if (TakeOver() || ++*tries == 50) timer->deleteLater();
  });
  timer->start(100);
}

// Returns true when a guard is at the path, whether placed now or before, and false when another
// try may help.
bool AtSpiGuard::TakeOver() {
  // This opens nothing: it looks up a connection by the name Qt gave it, and is not connected
  // while there is none.
  QDBusConnection bus(QString::fromLatin1(kConnection));
  if (!bus.isConnected()) return false;
  QObject* registered = bus.objectRegisteredAt(kAccessiblePath);
  // Has to come before the cast below. A guard is a QDBusVirtualObject too, so on a second
  // activation it would otherwise be wrapped in another guard.
  if (qobject_cast<AtSpiGuard*>(registered)) return true;
  auto* adaptor = qobject_cast<QDBusVirtualObject*>(registered);
  if (!adaptor) return false;
  // A path holds one object at a time, so the adaptor has to leave before the guard can be
  // registered.
  bus.unregisterObject(kAccessiblePath, QDBusConnection::UnregisterNode);
  auto* guard = new AtSpiGuard(adaptor);
  if (!bus.registerVirtualObject(kAccessiblePath, guard, QDBusConnection::SubPath)) {
    // Put Qt's back rather than leave the bus without one.
    delete guard;
    bus.registerVirtualObject(kAccessiblePath, adaptor, QDBusConnection::SubPath);
    return false;
  }
  return true;
}

QString AtSpiGuard::introspect(const QString& path) const {
  return adaptor_ ? adaptor_->introspect(path) : QString();
}

// Returning true means a reply, or a refusal, has been dealt with; on false QtDBus itself sends
// the caller an error.
bool AtSpiGuard::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage || !adaptor_) return false;
  QAccessibleInterface* object = InterfaceAtPath(message.path());
  if (!object || !object->isValid()) {
    Refuse(connection, message, QDBusError::UnknownObject, "No accessible object at this path");
    return true;
  }
  const QByteArray interface = message.interface().toUtf8();
  const QByteArray member = message.member().toUtf8();
  // The temporary strings last until the end of this statement, which is enough because the result
  // points into the table. A call that names no interface matches no row and is refused below.
  const AtSpiCall* call = FindAtSpiCall(interface.toStdString(), member.toStdString());
  if (!call || !Has(object, call->needs, message.path())) {
    Refuse(connection, message, QDBusError::UnknownMethod,
           QStringLiteral("This object has no method %1.%2")
               .arg(message.interface(), message.member()));
    return true;
  }
  if (message.signature() != QLatin1String(call->signature.data(), call->signature.size())) {
    Refuse(connection, message, QDBusError::InvalidArgs,
           QStringLiteral("%1 takes (%2), not (%3)")
               .arg(message.member(), QLatin1String(call->signature.data(), call->signature.size()),
                    message.signature()));
    return true;
  }
  // From here on the arguments can be read by position, as their number and types are those of the
  // table's row.
  const QList<QVariant> in = message.arguments();
  if (!InRange(*call, in, object)) {
    Refuse(connection, message, QDBusError::InvalidArgs, "An argument is out of range");
    return true;
  }
  // GetAll is left out because it has a single argument, so in[1] would lie past the end of the
  // list; AnswerOwn() checks its interface instead.
  if (call->interface == kProperties && call->member != "GetAll") {
    // Qt takes a property for the method named after it: only the
    // properties of the table, of an interface this object has.
    const QByteArray of = in[0].toString().toUtf8();
    const QByteArray name = in[1].toString().toUtf8();
    const AtSpiProperty* property = FindAtSpiProperty(of.toStdString(), name.toStdString());
    if (!property || !Has(object, property->needs, message.path())) {
      Refuse(connection, message, QDBusError::UnknownProperty, "No such property here");
      return true;
    }
    if (call->member == "Set") {
      const QVariant value = qvariant_cast<QDBusVariant>(in[2]).variant();
      // The type must match exactly: setting CurrentValue to the int 5 is refused, to the double
      // 5.0 accepted.
      const bool typed = property->type == "i" ? value.metaType() == QMetaType::fromType<int>()
                                               : value.metaType() == QMetaType::fromType<double>();
      if (!property->writable || !typed) {
        Refuse(connection, message,
               property->writable ? QDBusError::InvalidArgs : QDBusError::PropertyReadOnly,
               "This property cannot be set so");
        return true;
      }
      // Id is the only writable property of this interface, so the value is known to be an int. It
      // is kept for GetAll as well as passed on, and the reply is sent from here if the caller
      // wants one.
      if (property->interface == "org.a11y.atspi.Application") {
        // Qt keeps the Id without replying.
        applicationId_ = value.toInt();
        adaptor_->handleMessage(message, connection);
        if (message.isReplyRequired()) Reply(connection, message, {});
        return true;
      }
    }
  }
  // AnswerOwn() returns false for a call better left to Qt, which then goes on to the adaptor like
  // a kQt one.
  if (call->answer == AtSpiAnswer::kOwn && AnswerOwn(message, connection, object)) return true;
  return adaptor_->handleMessage(message, connection);
}

bool AtSpiGuard::AnswerOwn(const QDBusMessage& message, const QDBusConnection& connection,
                           QAccessibleInterface* object) {
  const QString member = message.member();
  const QList<QVariant> in = message.arguments();
  // Null for any object that is not one of the window's own texts; the branches below use it to
  // choose between the two kinds.
  auto* ours = dynamic_cast<TextAccessible*>(object);
  QAccessibleTextInterface* text = object->textInterface();

  if (member == QLatin1String("GetAll")) {
    const QString of = in[0].toString();
    bool known = false;
    for (const AtSpiProperty& property : AtSpiProperties()) {
      // One fitting row is enough. This check is also what lets AllProperties() use the
      // interface's pointer untested.
      known = known || (QLatin1String(property.interface.data(), property.interface.size()) == of &&
                        Has(object, property.needs, message.path()));
    }
    if (!known) {
      Refuse(connection, message, QDBusError::InvalidArgs, "No such interface here");
      return true;
    }
    Reply(connection, message, {AllProperties(of, object, connection)});
    return true;
  }
  if (member == QLatin1String("SetCurrentValue")) {
    object->valueInterface()->setCurrentValue(in[0].toDouble());
    Reply(connection, message, {});
    return true;
  }
  if (member == QLatin1String("GetBoundedRanges")) {
    Reply(connection, message, {QVariant::fromValue(QList<TextRange>())});
    return true;
  }
  if (member == QLatin1String("GetRangeExtents")) {
    const int start = in[0].toInt();
    const int end = in[1].toInt();
    QRect rect;
    if (ours) {
      rect = ours->RangeRect(start, end);
    } else {
      const int count = text->characterCount();
      const int first = std::max(start, 0);
      const int last = std::min({end == -1 ? count : end, count, first + kLongestWalk});
      for (int i = first; i <= last && first < end; ++i) rect |= text->characterRect(i);
    }
    // The window's origin is subtracted: a rectangle at x 110 in a window at x 100 is replied as
    // 10. An object that is not a widget goes by its QWindow, if it has one.
    if (in[2].toUInt() == kCoordinatesOfWindow && rect.isValid()) {
      if (const auto* widget = qobject_cast<const QWidget*>(object->object())) {
        rect.translate(-widget->window()->mapToGlobal(QPoint(0, 0)));
      } else if (const QWindow* window = object->window()) {
        rect.translate(-window->position());
      }
    }
    // A range with no rectangle is told as four zeros, never as a negative size.
    if (!rect.isValid()) rect = QRect(0, 0, 0, 0);
    Reply(connection, message, {rect.x(), rect.y(), rect.width(), rect.height()});
    return true;
  }
  if (member == QLatin1String("GetText")) {
    // -1 is AT-SPI's end of the text.
    const int count = text->characterCount();
    const int start = std::clamp(in[0].toInt(), 0, count);
    // The end is clamped to no less than the start, which keeps the bounds in order for
    // std::clamp. With 5 characters, (2, -1) gives 2 to 5, (-3, 99) gives 0 to 5, and (4, 1) gives
    // the empty range at 4.
    const int end = std::clamp(in[1].toInt() == -1 ? count : in[1].toInt(), start, count);
    Reply(connection, message, {text->text(start, end)});
    return true;
  }
  if (member == QLatin1String("GetStringAtOffset")) {
    // AT-SPI's granularities: character, word, sentence, line, paragraph.
    static constexpr QAccessible::TextBoundaryType kBoundaries[] = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary};
    const uint granularity = in[1].toUInt();
    // The number indexes the array above, so 0 to 4 pass and 5 is refused.
    if (granularity >= std::size(kBoundaries)) {
      Refuse(connection, message, QDBusError::InvalidArgs, "No such granularity");
      return true;
    }
    int start = -1;
    int end = -1;
    QString found;
    if (InText(text, in[0].toInt())) {
      found = text->textAtOffset(in[0].toInt(), kBoundaries[granularity], &start, &end);
    }
    Reply(connection, message, {found, start, end});
    return true;
  }
  // A text of Qt's own has attributes that its adaptor names for AT-SPI;
  // asked about an offset in the text, it answers as boundedly as the
  // text. The window's own texts have no attributes to name.
  const int offset = in[0].toInt();
  // Any kOwn member without a branch above ends up here and is treated as an attribute call, so a
  // new one must be handled before this point.
  if (!ours && InText(text, offset)) return false;
  if (member == QLatin1String("GetAttributeValue")) {
    Reply(connection, message, {QString()});
  } else {
    SendAttributes(connection, message, text, offset);
  }
  return true;
}

// `interface` must be one that `object` has, as the text, value and table branches use their
// pointers unchecked. An interface with no branch gives an empty map.
QVariantMap AtSpiGuard::AllProperties(const QString& interface, QAccessibleInterface* object,
                                      const QDBusConnection& connection) const {
  QVariantMap all;
  if (interface == QLatin1String("org.a11y.atspi.Accessible")) {
    all["Name"] = object->text(QAccessible::Name);
    all["Description"] = object->text(QAccessible::Description);
    all["ChildCount"] = object->childCount();
    QAccessibleInterface* parent = object->parent();
    all["Parent"] = QVariant::fromValue(ReferenceTo(parent, connection));
  } else if (interface == QLatin1String("org.a11y.atspi.Action")) {
    all["NActions"] = int(EffectiveActions(object).size());
  } else if (interface == QLatin1String("org.a11y.atspi.Application")) {
    all["Id"] = applicationId_;
    all["ToolkitName"] = QStringLiteral("Qt");
    all["Version"] = QString::fromLatin1(qVersion());
  } else if (interface == QLatin1String("org.a11y.atspi.Text")) {
    all["CaretOffset"] = object->textInterface()->cursorPosition();
    all["CharacterCount"] = object->textInterface()->characterCount();
  } else if (interface == QLatin1String("org.a11y.atspi.Value")) {
    QAccessibleValueInterface* value = object->valueInterface();
    all["CurrentValue"] = value->currentValue().toDouble();
    all["MaximumValue"] = value->maximumValue().toDouble();
    all["MinimumIncrement"] = value->minimumStepSize().toDouble();
    all["MinimumValue"] = value->minimumValue().toDouble();
  } else if (interface == QLatin1String("org.a11y.atspi.Table")) {
    QAccessibleTableInterface* table = object->tableInterface();
    all["Caption"] = QVariant::fromValue(ReferenceTo(table->caption(), connection));
    all["Summary"] = QVariant::fromValue(ReferenceTo(table->summary(), connection));
    all["NColumns"] = table->columnCount();
    all["NRows"] = table->rowCount();
    all["NSelectedColumns"] = table->selectedColumnCount();
    all["NSelectedRows"] = table->selectedRowCount();
  }
  return all;
}

}  // namespace tobrin
