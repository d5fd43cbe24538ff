/*
 * Holds the two compile-time tables that say which AT-SPI methods and properties may be asked for,
 * and the lookups over them. A method's row gives its exact signature, the range role of each
 * argument, what the object must offer, and whether Qt's adaptor or the guard answers. A
 * property's row gives its type, what it needs and whether it can be set. A static_assert ties
 * roles to signatures, so a row that disagrees with itself does not compile. Nothing here changes
 * at run time: the finders return pointers into the tables, or nullptr for a pair that has no row.
 */
#include "calculator2/atspi_calls.h"

#include <algorithm>

namespace tobrin {

namespace {

using enum AtSpiNeeds;
using enum AtSpiAnswer;

// These names are matched by content against what a message carries, so each must be the
// interface's exact D-Bus name. The guard repeats several of them as literals when it picks a
// property's interface, and a change here has to be made there too.
constexpr std::string_view kAccessibleInterface = "org.a11y.atspi.Accessible";
constexpr std::string_view kActionInterface = "org.a11y.atspi.Action";
constexpr std::string_view kApplicationInterface = "org.a11y.atspi.Application";
constexpr std::string_view kComponentInterface = "org.a11y.atspi.Component";
constexpr std::string_view kEditableTextInterface = "org.a11y.atspi.EditableText";
constexpr std::string_view kTableInterface = "org.a11y.atspi.Table";
constexpr std::string_view kTextInterface = "org.a11y.atspi.Text";
constexpr std::string_view kValueInterface = "org.a11y.atspi.Value";
constexpr std::string_view kPropertiesInterface = "org.freedesktop.DBus.Properties";
constexpr std::string_view kIntrospectableInterface = "org.freedesktop.DBus.Introspectable";

// A row reads interface, member, signature, roles, needs, answer. InsertText's "isi" with "o.n"
// means an offset, any string, and a length within that string: for a text of 4 characters and the
// string "abc", the offset may be 0 to 4 and the length 0 to 3. The range check uses the object's
// interfaces without testing them, so 'o' belongs only in kText or kEditable rows, and 'r', 'c'
// and 'x' only in kTable rows. 'n' must directly follow a string argument. A new kOwn row also
// needs its branch in AtSpiGuard::AnswerOwn().
constexpr AtSpiCall kCalls[] = {
    {kAccessibleInterface, "GetApplication", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetAttributes", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetChildAtIndex", "i", ".", kNothing, kQt},
    {kAccessibleInterface, "GetChildren", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetIndexInParent", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetInterfaces", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetLocalizedRoleName", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetRelationSet", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetRole", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetRoleName", "", "", kNothing, kQt},
    {kAccessibleInterface, "GetState", "", "", kNothing, kQt},

    {kActionInterface, "DoAction", "i", ".", kNothing, kQt},
    {kActionInterface, "GetActions", "", "", kNothing, kQt},
    {kActionInterface, "GetDescription", "i", ".", kNothing, kQt},
    {kActionInterface, "GetKeyBinding", "i", ".", kNothing, kQt},
    {kActionInterface, "GetName", "i", ".", kNothing, kQt},

    {kApplicationInterface, "GetApplicationBusAddress", "", "", kRoot, kQt},
    {kApplicationInterface, "GetLocale", "u", ".", kRoot, kQt},

    {kComponentInterface, "Contains", "iiu", "...", kNothing, kQt},
    {kComponentInterface, "GetAccessibleAtPoint", "iiu", "...", kNothing, kQt},
    {kComponentInterface, "GetAlpha", "", "", kNothing, kQt},
    {kComponentInterface, "GetExtents", "u", ".", kNothing, kQt},
    {kComponentInterface, "GetLayer", "", "", kNothing, kQt},
    {kComponentInterface, "GetMDIZOrder", "", "", kNothing, kQt},
    {kComponentInterface, "GetPosition", "u", ".", kNothing, kQt},
    {kComponentInterface, "GetSize", "", "", kNothing, kQt},
    {kComponentInterface, "GrabFocus", "", "", kNothing, kQt},
    {kComponentInterface, "SetExtents", "iiiiu", ".....", kNothing, kQt},
    {kComponentInterface, "SetPosition", "iiu", "...", kNothing, kQt},
    {kComponentInterface, "SetSize", "ii", "..", kNothing, kQt},

    // Qt falls back to rewriting the object's value where it has no
    // editable interface: only editable objects (a file dialog's name field)
    // take these, with offsets inside their text.
    {kEditableTextInterface, "CopyText", "ii", "oo", kEditable, kQt},
    {kEditableTextInterface, "CutText", "ii", "oo", kEditable, kQt},
    {kEditableTextInterface, "DeleteText", "ii", "oo", kEditable, kQt},
    {kEditableTextInterface, "InsertText", "isi", "o.n", kEditable, kQt},
    {kEditableTextInterface, "PasteText", "i", "o", kEditable, kQt},
    {kEditableTextInterface, "SetTextContents", "s", ".", kEditable, kQt},

    // Lists and trees in Qt's own dialogs.
    {kTableInterface, "AddColumnSelection", "i", "c", kTable, kQt},
    {kTableInterface, "AddRowSelection", "i", "r", kTable, kQt},
    {kTableInterface, "GetAccessibleAt", "ii", "rc", kTable, kQt},
    {kTableInterface, "GetColumnAtIndex", "i", "x", kTable, kQt},
    {kTableInterface, "GetColumnDescription", "i", "c", kTable, kQt},
    {kTableInterface, "GetColumnExtentAt", "ii", "rc", kTable, kQt},
    {kTableInterface, "GetColumnHeader", "i", "c", kTable, kQt},
    {kTableInterface, "GetIndexAt", "ii", "rc", kTable, kQt},
    {kTableInterface, "GetRowAtIndex", "i", "x", kTable, kQt},
    {kTableInterface, "GetRowColumnExtentsAtIndex", "i", "x", kTable, kQt},
    {kTableInterface, "GetRowDescription", "i", "r", kTable, kQt},
    {kTableInterface, "GetRowExtentAt", "ii", "rc", kTable, kQt},
    {kTableInterface, "GetRowHeader", "i", "r", kTable, kQt},
    {kTableInterface, "GetSelectedColumns", "", "", kTable, kQt},
    {kTableInterface, "GetSelectedRows", "", "", kTable, kQt},
    {kTableInterface, "IsColumnSelected", "i", "c", kTable, kQt},
    {kTableInterface, "IsRowSelected", "i", "r", kTable, kQt},
    {kTableInterface, "IsSelected", "ii", "rc", kTable, kQt},
    {kTableInterface, "RemoveColumnSelection", "i", "c", kTable, kQt},
    {kTableInterface, "RemoveRowSelection", "i", "r", kTable, kQt},

    {kTextInterface, "AddSelection", "ii", "..", kText, kQt},
    {kTextInterface, "GetAttributeRun", "ib", "..", kText, kOwn},
    {kTextInterface, "GetAttributeValue", "is", "..", kText, kOwn},
    {kTextInterface, "GetAttributes", "i", ".", kText, kOwn},
    // Qt logs that it has none and then never replies.
    {kTextInterface, "GetBoundedRanges", "iiiiuuu", ".......", kText, kOwn},
    {kTextInterface, "GetCharacterAtOffset", "i", ".", kText, kQt},
    {kTextInterface, "GetCharacterExtents", "iu", "..", kText, kQt},
    {kTextInterface, "GetDefaultAttributeSet", "", "", kText, kQt},
    {kTextInterface, "GetDefaultAttributes", "", "", kText, kQt},
    {kTextInterface, "GetNSelections", "", "", kText, kQt},
    {kTextInterface, "GetOffsetAtPoint", "iiu", "...", kText, kQt},
    // Qt asks every offset of the range for its rectangle.
    {kTextInterface, "GetRangeExtents", "iiu", "...", kText, kOwn},
    {kTextInterface, "GetSelection", "i", ".", kText, kQt},
    {kTextInterface, "GetStringAtOffset", "iu", "..", kText, kOwn},
    {kTextInterface, "GetText", "ii", "..", kText, kOwn},
    {kTextInterface, "GetTextAfterOffset", "iu", "..", kText, kQt},
    {kTextInterface, "GetTextAtOffset", "iu", "..", kText, kQt},
    {kTextInterface, "GetTextBeforeOffset", "iu", "..", kText, kQt},
    {kTextInterface, "RemoveSelection", "i", ".", kText, kQt},
    {kTextInterface, "SetCaretOffset", "i", ".", kText, kQt},
    {kTextInterface, "SetSelection", "iii", "...", kText, kQt},

    // Qt reads the value as the third argument of a property's Set.
    {kValueInterface, "SetCurrentValue", "d", ".", kValue, kOwn},

    // Qt reads the property's name from a second argument that GetAll
    // does not have.
    {kPropertiesInterface, "Get", "ss", "..", kNothing, kQt},
    {kPropertiesInterface, "GetAll", "s", ".", kNothing, kOwn},
    {kPropertiesInterface, "Set", "ssv", "...", kNothing, kQt},

    {kIntrospectableInterface, "Introspect", "", "", kNothing, kQt},
};

// Get and Set are let through only for a property listed here, under its own interface and on an
// object that meets its need. GetAll accepts an interface only if one of its rows fits the object,
// so Component, which has no row, is refused there. The type column is compared only for Set,
// which tells "i" from everything else and takes the rest as a double: a writable property of a
// third type would need that test extended. AtSpiGuard::AllProperties() lists the same names by
// hand and must be kept in step.
constexpr AtSpiProperty kPropertyTable[] = {
    {kAccessibleInterface, "ChildCount", "i", kNothing, false},
    {kAccessibleInterface, "Description", "s", kNothing, false},
    {kAccessibleInterface, "Name", "s", kNothing, false},
    {kAccessibleInterface, "Parent", "(so)", kNothing, false},
    {kActionInterface, "NActions", "i", kNothing, false},
    // The registry sets the Id when the application joins the bus.
    {kApplicationInterface, "Id", "i", kRoot, true},
    {kApplicationInterface, "ToolkitName", "s", kRoot, false},
    {kApplicationInterface, "Version", "s", kRoot, false},
    {kTableInterface, "Caption", "(so)", kTable, false},
    {kTableInterface, "NColumns", "i", kTable, false},
    {kTableInterface, "NRows", "i", kTable, false},
    {kTableInterface, "NSelectedColumns", "i", kTable, false},
    {kTableInterface, "NSelectedRows", "i", kTable, false},
    {kTableInterface, "Summary", "(so)", kTable, false},
    {kTextInterface, "CaretOffset", "i", kText, false},
    {kTextInterface, "CharacterCount", "i", kText, false},
    {kValueInterface, "CurrentValue", "d", kValue, true},
    {kValueInterface, "MaximumValue", "d", kValue, false},
    {kValueInterface, "MinimumIncrement", "d", kValue, false},
    {kValueInterface, "MinimumValue", "d", kValue, false},
};

// Compares the two strings character by character, which works because every signature in the
// table is made of one-character types (i, u, s, b, d, v). A container type such as "as" would
// count as two arguments here while the message carries one.
constexpr bool RolesFitSignatures() {
  for (const AtSpiCall& call : kCalls) {
    // Equal lengths let the range check walk the roles and index the arguments with the same
    // number.
    if (call.roles.size() != call.signature.size()) return false;
    for (std::size_t i = 0; i < call.roles.size(); ++i) {
      // The range check reads a checked argument with toInt(), so a role other than '.' may only
      // stand over an 'i'. "iu" with ".o" fails at index 1, where the 'o' stands over a 'u'.
      if (call.roles[i] != '.' && call.signature[i] != 'i') return false;
    }
  }
  return true;
}
// The function is constexpr for this line alone: a mismatched row stops the build. It does not
// test that 'n' follows a string, nor that a role suits the row's need.
static_assert(RolesFitSignatures(), "a role for every argument, and only ints are checked");

}  // namespace

// The span looks into a constant array that lives as long as the program, so callers may keep it.
std::span<const AtSpiCall> AtSpiCalls() { return kCalls; }
std::span<const AtSpiProperty> AtSpiProperties() { return kPropertyTable; }

// Both names have to match, since a member's name alone is ambiguous: GetAttributes is in
// Accessible with no argument and in Text with an "i". The search is linear and the pairs are
// unique, so the order of the rows does not affect the result.
const AtSpiCall* FindAtSpiCall(std::string_view interface, std::string_view member) {
  const auto* found = std::find_if(std::begin(kCalls), std::end(kCalls), [&](const AtSpiCall& c) {
    return c.interface == interface && c.member == member;
  });
  // The result points into the table and not into the arguments, so it stays valid after the
  // caller's strings are gone.
  return found == std::end(kCalls) ? nullptr : found;
}

// Works as FindAtSpiCall() does, over the properties: "Name" is found under Accessible but gives
// nullptr under Table.
const AtSpiProperty* FindAtSpiProperty(std::string_view interface, std::string_view name) {
  const auto* found = std::find_if(
      std::begin(kPropertyTable), std::end(kPropertyTable),
      [&](const AtSpiProperty& p) { return p.interface == interface && p.name == name; });
  return found == std::end(kPropertyTable) ? nullptr : found;
}

}  // namespace tobrin
