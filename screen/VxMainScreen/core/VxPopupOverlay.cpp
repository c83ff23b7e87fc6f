// The popup layer: dimming, click blocking, frame, title and content.
#include "VxPopupOverlay.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <utility>
#include <vector>

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "VxMessageBoxes.h"
#include "VxQ.h"
#include "VxScreenWidgets.h"

namespace {

// Room kept free around a popup that would not fit the screen.
constexpr int kScreenMargin = 16;

// Dispatches at compile time on the kind of content the request holds; the last branch takes the
// kind that brings its own build function. Each widget is created with aParent as its Qt parent,
// which then owns it.
QWidget* BuildContent(VxPopupContent& aContent, QWidget* aParent) {
  return std::visit(
      [aParent](auto& aKind) -> QWidget* {
        using Kind = std::decay_t<decltype(aKind)>;
        if constexpr (std::is_same_v<Kind, VxMessageBoxContent>) {
          return new VxMessageBoxPane(aKind.mMessage, aKind.mPicture, aKind.mDismiss, aParent);
        } else if constexpr (std::is_same_v<Kind, VxConfirmationContent>) {
          return new VxConfirmationPane(aKind.mMessage, aKind.mPicture, aKind.mCancelCaption, aKind.mOkCaption,
                                        aKind.mCancel, aKind.mOk, aParent,
                                        aKind.mOkIsSafe ? VxSafeAnswer::Ok : VxSafeAnswer::Cancel);
        } else if constexpr (std::is_same_v<Kind, VxWaitBoxContent>) {
          return new VxWaitBoxPane(aKind.mMessage, aParent);
        } else {
          // A missing builder, or one that returns null, yields an empty widget: the layer calls
          // mContent without a null check, for instance when it searches for buttons.
          QWidget* built = aKind.mBuild ? aKind.mBuild(aParent) : nullptr;
          return built ? built : new QWidget(aParent);
        }
      },
      aContent);
}

// The name a screen reader reads for a popup: its title; for a box without one, its message.
QString SpokenNameOf(const VxPopupRequest& aRequest) {
  if (!aRequest.mTitle.empty()) return VxQ(aRequest.mTitle);
  const std::string message = std::visit(
      [](const auto& aKind) -> std::string {
        using Kind = std::decay_t<decltype(aKind)>;
        // This kind has no message to read; the compile-time branch keeps aKind.mMessage from
        // being compiled for it.
        if constexpr (std::is_same_v<Kind, VxWidgetContent>) {
          return {};
        } else {
          return aKind.mMessage;
        }
      },
      aRequest.mContent);
  // simplified() turns line breaks and runs of spaces into single spaces, so "Saved.\n\nGo on?" is
  // read as "Saved. Go on?".
  return message.empty() ? QStringLiteral("Popup") : VxQ(message).simplified();
}

}  // namespace

VxPopupOverlay::VxPopupOverlay(QWidget* aScreen, VxPopupRequest aRequest)
    : QWidget(aScreen), mRequest(std::move(aRequest)) {
  setObjectName(VxQ(VX_WIDGET_POPUP_LAYER));
  // The layer holds the focus only while the popup has no control: it is named after the popup.
  setAccessibleName(SpokenNameOf(mRequest));
  // Mouse events that neither the popup's controls nor the handlers below take, such as moves,
  // stop at this layer instead of passing to the screen.
  setAttribute(Qt::WA_NoMousePropagation);
  // Lets the layer itself hold the focus, so that a popup without controls still receives key
  // presses.
  setFocusPolicy(Qt::StrongFocus);
  mOverlay =
      QColor::fromRgbF(static_cast<float>(mRequest.mOverlay.mRed), static_cast<float>(mRequest.mOverlay.mGreen),
                       static_cast<float>(mRequest.mOverlay.mBlue), static_cast<float>(mRequest.mOverlay.mAlpha));

  mFrame = new QFrame(this);
  mFrame->setObjectName(VxQ(VX_WIDGET_POPUP_FRAME));
  mFrame->setFrameShape(QFrame::StyledPanel);
  mFrame->setAutoFillBackground(true);
  // The selector keeps the background and border off the child widgets; it matches by object name,
  // so it has to agree with the name set above.
  mFrame->setStyleSheet(
      "#popupFrame { background-color: palette(window); border: 1px solid palette(dark); border-radius: 6px; }");
  auto* frameLayout = new QVBoxLayout(mFrame);
  if (!mRequest.mTitle.empty()) {
    auto* title = new QLabel(VxQ(mRequest.mTitle), mFrame);
    title->setObjectName(VxQ(VX_WIDGET_POPUP_TITLE));
    // A label otherwise guesses the format and would render a title that looks like markup.
    title->setTextFormat(Qt::PlainText);
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    title->setFont(font);
    frameLayout->addWidget(title);
    auto* rule = new QFrame(mFrame);
    rule->setFrameShape(QFrame::HLine);
    frameLayout->addWidget(rule);
  }
  mContent = BuildContent(mRequest.mContent, mFrame);
  // The stretch gives spare height to the content, while the title and rule keep their own
  // heights.
  frameLayout->addWidget(mContent, 1);

  auto* layout = new QGridLayout(this);
  layout->addWidget(mFrame, 0, 0, Qt::AlignCenter);
  // A child widget is not told when its parent is resized, so the layer watches the screen's
  // events; Qt drops the filter when the layer is destroyed. The call after it sets the first
  // geometry, as no resize need follow.
  aScreen->installEventFilter(this);
  FollowScreen();
}

void VxPopupOverlay::FollowScreen() {
  const QWidget* screen = parentWidget();
  setGeometry(screen->rect());
  const VxPopupSize& size = mRequest.mSize;
  double width = size.mWidth;
  double height = size.mHeight;
  if (size.mRelative) {
    width *= screen->width();
    height *= screen->height();
  }
  // On a screen narrower than both margins the difference is negative (20 - 32 = -12); the lower
  // bound keeps the frame size positive.
  const int room = std::max(1, screen->width() - 2 * kScreenMargin);
  const int roomHeight = std::max(1, screen->height() - 2 * kScreenMargin);
  mFrame->setFixedSize(std::min(static_cast<int>(std::lround(width)), room),
                       std::min(static_cast<int>(std::lround(height)), roomHeight));
}

bool VxPopupOverlay::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == parentWidget() && aEvent->type() == QEvent::Resize) FollowScreen();
  // The base returns false, so the screen still handles its own resize.
  return QWidget::eventFilter(aWatched, aEvent);
}

void VxPopupOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), mOverlay);
}

void VxPopupOverlay::mousePressEvent(QMouseEvent* aEvent) { aEvent->accept(); }
void VxPopupOverlay::mouseReleaseEvent(QMouseEvent* aEvent) { aEvent->accept(); }
void VxPopupOverlay::mouseDoubleClickEvent(QMouseEvent* aEvent) { aEvent->accept(); }
void VxPopupOverlay::wheelEvent(QWheelEvent* aEvent) { aEvent->accept(); }

namespace {

// The buttons of a content that a key may press: shown and enabled.
std::vector<QPushButton*> UsableButtons(const QWidget* aContent, const QWidget* aLayer) {
  // isVisibleTo asks whether the button would show if the layer did, so the answer is also right
  // before the layer is shown.
  std::vector<QPushButton*> buttons;
  for (QPushButton* button : aContent->findChildren<QPushButton*>()) {
    if (button->isVisibleTo(aLayer) && button->isEnabled()) buttons.push_back(button);
  }
  return buttons;
}

}  // namespace

// Two passes, so that a button marked as default wins over one matched by name, whatever their
// order in the widget tree.
QPushButton* VxPopupOverlay::DefaultButton() const {
  const std::vector<QPushButton*> buttons = UsableButtons(mContent, this);
  for (QPushButton* button : buttons) {
    if (button->isDefault()) return button;
  }
  for (QPushButton* button : buttons) {
    if (button->objectName().endsWith(QLatin1String("okButton"), Qt::CaseInsensitive)) return button;
  }
  return nullptr;
}

QPushButton* VxPopupOverlay::EscapeButton() const {
  const std::vector<QPushButton*> buttons = UsableButtons(mContent, this);
  for (QPushButton* button : buttons) {
    if (button->property(VX_ESCAPE_BUTTON_PROPERTY).toBool()) return button;
  }
  for (QPushButton* button : buttons) {
    const QString name = button->objectName();
    if (name.contains(QLatin1String("cancel"), Qt::CaseInsensitive) ||
        name.contains(QLatin1String("close"), Qt::CaseInsensitive)) {
      return button;
    }
  }
  // With several buttons and no mark or telling name, Escape presses none rather than picking one.
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

void VxPopupOverlay::keyPressEvent(QKeyEvent* aEvent) {
  // A popup that its own control closed a moment ago (it is hidden, deleted later) presses nothing more.
  const Qt::KeyboardModifiers chord = aEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
  // Shift and the keypad flag are not in the mask, so Shift+Enter and the keypad's Enter still
  // press a button.
  if (!isVisible() || chord != Qt::KeyboardModifiers()) {
    QWidget::keyPressEvent(aEvent);
    return;
  }
  QPushButton* press = nullptr;
  if (aEvent->key() == Qt::Key_Return || aEvent->key() == Qt::Key_Enter) {
    auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
    // A focused button outside this popup, or a disabled one, is passed over for the default
    // button.
    press = focused && isAncestorOf(focused) && focused->isEnabled() ? focused : DefaultButton();
  } else if (aEvent->key() == Qt::Key_Escape) {
    press = EscapeButton();
  }
  if (!press) {
    QWidget::keyPressEvent(aEvent);
    return;
  }
  aEvent->accept();
  // The click comes last because its handler may close this popup; nothing after it may touch the
  // layer.
  press->click();
}

void VxPopupOverlay::FocusFirstControl() {
  auto inside = [this](QWidget* aWidget) { return aWidget && aWidget != this && isAncestorOf(aWidget); };
  auto usable = [this](QWidget* aWidget) {
    return aWidget->isVisibleTo(this) && aWidget->isEnabled() &&
           (aWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
  };
  // The content may hand the focus on to a field of its own; the lines below look at where it
  // ended up. A plain container can take the focus this way too, and fails the Tab test in usable.
  mContent->setFocus(Qt::PopupFocusReason);
  // The window remembers its focus widget even while it is inactive, when
  // QApplication::focusWidget() would not give it.
  QWidget* focused = window()->focusWidget();
  if (inside(focused) && focused != mContent && usable(focused)) return;
  if (focused == mContent && usable(mContent)) return;
  for (QPushButton* button : mContent->findChildren<QPushButton*>()) {
    if (button->isDefault() && usable(button)) {
      button->setFocus(Qt::PopupFocusReason);
      return;
    }
  }
  // With the layer as the starting point, the walk finds the first control in the focus chain; if
  // there is none, the focus stays here.
  setFocus(Qt::PopupFocusReason);
  focusNextPrevChild(true);
}

// A child's Tab key reaches this override through Qt's default handling, which asks the parent.
// The focus chain is a ring through the whole window, so the walk skips widgets outside the popup
// and comes round from its last control to its first.
bool VxPopupOverlay::focusNextPrevChild(bool aNext) {
  QWidget* current = QApplication::focusWidget();
  // With the focus nowhere or outside the popup, the walk starts from the layer.
  if (!current || (current != this && !isAncestorOf(current))) current = this;
  for (QWidget* next = current;;) {
    next = aNext ? next->nextInFocusChain() : next->previousInFocusChain();
    // Back at the start without a match: the focus does not move, as with a single control that
    // already has it.
    if (next == current) return false;
    // A widget with a focus proxy is skipped because setFocus on it would send the focus to the
    // proxy.
    if (next != this && isAncestorOf(next) && next->isVisibleTo(this) && next->isEnabled() && !next->focusProxy() &&
        (next->focusPolicy() & Qt::TabFocus) == Qt::TabFocus) {
      next->setFocus(aNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
}
