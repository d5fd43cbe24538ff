#pragma once

#include <QMessageBox>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calculator2/tape_view.h"
#include "core/calculator.h"
#include "core/keys.h"
#include "core/number_text.h"
#include "core/version.h"

class QLineEdit;
class QMenu;
class QMouseEvent;
class QPrinter;
class QPushButton;
class QKeyEvent;

namespace tobrin {

class AccessibleFrames;
class Announcer;
struct PrintModule;

// The window's title: "Tobrin v" and the version written once, in project().
inline constexpr const char* kTitle = "Tobrin v" TOBRIN_VERSION;

// The calculator's one window: a display, the key table's keys and the tape. It is
// the engine's host and only forwards: every key, clicked, typed or sent by
// the Enter filter, runs through Run(), and every fault of a key or a paste
// is caught in Report(), the one place that shows one.
class TForm1 : public QWidget, public Host {
  Q_OBJECT

 public:
  // `separator`: the decimal separator the display writes, the user's
  // locale's at start-up (ReadSystemDecimalSeparator). The window reads it
  // again when the locale changes.
  explicit TForm1(char separator = '.', QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, in creation order. Tab and Shift+Tab move the focus
  // through the display, the keys and the tape, in that order, so that every
  // key can be reached without a mouse; Space presses the focused key.
  QLineEdit* ReadOut = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button8 = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* ButtonDecimal = nullptr;
  QPushButton* Button0 = nullptr;
  QPushButton* ButtonAdd = nullptr;
  QPushButton* ButtonSubtract = nullptr;
  QPushButton* ButtonMultiply = nullptr;
  QPushButton* ButtonDivide = nullptr;
  QPushButton* ButtonEquals = nullptr;
  QPushButton* ButtonC = nullptr;
  QPushButton* ButtonCE = nullptr;
  QPushButton* ButtonPlusMinus = nullptr;
  QPushButton* ButtonSQRT = nullptr;
  QPushButton* ButtonPercent = nullptr;
  QPushButton* ButtonINV = nullptr;
  TapeView* Memo1 = nullptr;
  QPushButton* ButtonPI = nullptr;
  QPushButton* ButtonE = nullptr;
  QPushButton* ButtonPane = nullptr;

  // The keys' layout, in logical pixels (96-dpi pixels), in creation and
  // Tab order; the tape is created before "pi". A row says where a key sits
  // and its font; its caption, spoken name and object name come from the
  // core's key table, found by the operation the button runs.
  struct ButtonRow {
    QPushButton* TForm1::*button;  // the named member it fills; nullptr: none
    Operation operation;  // nullptr: the pane button
    QRect geometry;
    int fontPixels;  // 0: the form's font
  };
  static std::span<const ButtonRow> Layout();

  // Zoom (Ctrl+Plus, Ctrl+Minus, Ctrl+0, and the menus): the whole window
  // scaled, from today's size to four times it, in steps, up to the largest
  // step whose window fits the screen it is on (LargestZoom()); the left and
  // top edges stay unless the window would leave the screen. The window
  // starts at StartZoom(): the desktop font's size against the one the
  // layout was drawn beside, at least 1.
  void ZoomIn();
  void ZoomOut();
  void SetZoom(double zoom);
  double Zoom() const { return zoom_; }
  double StartZoom() const;
  double LargestZoom() const;

  // A calculator button's click runs its engine operation (the core's key
  // table, core/keys.h) through Run(); this is the one other button.
  // Hides or shows the tape by narrowing the window to the keys.
  void ButtonPaneClick();

  // The clipboard (Ctrl+C and Ctrl+Insert, Ctrl+V and Shift+Insert, the
  // display's menu). Copy takes the focused control's selection, or else the
  // whole display; whole tape lines come with their line ends, the last one
  // too. Paste enters one number through the engine, and says so in a box
  // when the clipboard holds none.
  void CopyToClipboard();
  void PasteFromClipboard();

  // Keeps the tape (the tape's menu, Ctrl+S): the file the user chooses in
  // the desktop's file dialog, as text (the lines as shown) or as CSV (one
  // row a line, its four terms as fields); nothing is written but where
  // the user said. SaveTapeTo writes `path` whole or not at all (a failed
  // write leaves any file there as it was), and says in a box when it
  // cannot; true when saved.
  enum class TapeFormat { kText, kCsv };
  void SaveTape();
  bool SaveTapeTo(const QString& path, TapeFormat format);
  // Prints the tape (the tape's menu, Ctrl+P) on a printer or to a PDF
  // file, as chosen in Qt's print dialog. PrintTapeTo prints on `printer`
  // and says in a box when it cannot; true when printed.
  void PrintTape();
  bool PrintTapeTo(QPrinter& printer);
  // The print module, or nullptr after a box that says why it is missing.
  const PrintModule* OpenPrinting();
  // The box's text for a paste refused as not one number: why, and what
  // would be taken.
  QString RefusedPasteText(const std::string& text) const;

  // Installs AppMessage; called once the controls exist.
  void FormCreate();
  // Keyboard: the key map (every key-down, before the focused control) and
  // the Enter filter. Both return true when the key must go no further.
  bool FormKeyDown(const QKeyEvent& event);
  bool AppMessage(QObject* receiver, QEvent* event);

  const Calculator& calculator() const { return calculator_; }
  // The pane key's Tag: 1 while the tape is shown, 0 while it is hidden;
  // read from the tape itself, so that the two cannot disagree.
  int PaneTag() const { return Memo1 && !Memo1->isHidden() ? 1 : 0; }
  // The decimal separator the display writes, and the point key's caption.
  void SetSeparator(char separator);
  // Where the window reads its separator again on QEvent::LocaleChange: the
  // environment's (ReadSystemDecimalSeparator) unless given another, such
  // as the desktop's region (FollowDesktopRegion).
  void SetSeparatorSource(std::function<char()> source) { separatorSource_ = std::move(source); }

  // Host: the engine's view of the display and the tape.
  std::string DisplayText() const override;
  void SetDisplayText(std::string_view text) override;
  void AppendDisplayText(std::string_view text) override;
  bool DisplayTextIs(std::string_view text) const override;
  void AppendTapeLine(std::string_view line) override;
  void ClearTape() override;
  void RestoreTape() override;
  void RequestTapeScroll() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // Runs one key operation, clicked or typed; a fault is shown in a box.
  // True when the key faulted.
  bool Run(Operation operation);
  // Whether a screen reader is told the display after this key.
  static bool AnnouncesItsResult(Operation operation);
  // Tells a screen reader `text`, or the display, wherever the focus is.
  void Announce(const QString& text);
  void AnnounceDisplay();
  // Runs a step that reports its fault (Press, PressPaste) and shows it;
  // true when it faulted.
  bool Report(const std::function<std::optional<Fault>()>& step);
  // The box's text for a fault, in the user's language.
  static QString FaultBoxText(Fault kind);
  // A double-click selects the whole number under the pointer, not a word
  // that ends at its point.
  bool SelectNumberInDisplay(const QMouseEvent& event);
  void ShowDisplayMenu(const QPoint& at);
  void OpenMenuFromKeyboard(QWidget& control);
  // Adds "Undo clear" to a context menu while "c" can be undone.
  void OfferUndoClear(QMenu& menu);
  // Adds Zoom in, Zoom out and Normal size to a menu.
  void OfferZoom(QMenu& menu);
  // A context menu says whose it is as it opens ("Tape menu").
  void SayWhenOpened(QMenu& menu, const QString& owner);
  // Moves a box that is about to open off the window, the display in view.
  void PlaceBesideWindow(QWidget& box) const;
  // A modal box captioned with the title, for a fault or a refused paste;
  // `informative`, a line under the text.
  void ShowBox(QMessageBox::Icon icon, const QString& text, const QString& informative = {});
  void CreateControls();
  // The pane key's caption and spoken name for its Tag.
  void ShowPaneState();
  // The tape's colours for the window's palette.
  void ShowTapeColours();
  void ShowInDisplay(const QString& text, bool edit);
  // The display's font: the largest at this zoom that shows `text` whole.
  void FitDisplayFont(const QString& text);
  // The window's size at this zoom, with or without the tape, kept on the
  // screen.
  void ApplyWindowSize();
  int Zoomed(int pixels) const;
  int ZoomedFont(int pixels) const;
  QRect Zoomed(const QRect& rect) const;

  Calculator calculator_;
  std::function<char()> separatorSource_ = ReadSystemDecimalSeparator;
  Announcer* announcer_ = nullptr;
  AccessibleFrames* frames_ = nullptr;  // what a screen reader hears, a frame at a time
  bool erasing_ = false;  // Backspace is running
  double zoom_ = 1.0;
  bool startSaid_ = false;  // the display's value said at the first activation
  std::vector<QPushButton*> rowButtons_;  // the keys, in Layout()'s order
};

}  // namespace tobrin
