/*
 * Builds a fixed-size dialog in two stages: the constructor places the widgets, captions and link,
 * and FormShow fills in the product's own texts when the dialog is shown. A QLabel has no clicked
 * signal, so the logo and the link pass their events through eventFilter, which turns a left
 * release on either into Label4Click. That method joins the host from the workspace with the
 * product's identity and opens the address through the desktop. The dialog keeps a reference to
 * the state, which must outlive it.
 */
#include "configurator/shell/about_box.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "configurator/shell/lang_text.h"
#include "configurator/shell/maker_web.h"
#include "configurator/shell/software_version.h"
#include "configurator/shell/window_style.h"

namespace weaver {

namespace {

constexpr QSize kClientSize(406, 148);
constexpr int kLogoSize = 81;

// The parent owns the label and deletes it. The size fits the text given here, so a later change
// of text or font needs another adjustSize or the label is cut off.
QLabel* fixedLabel(QWidget* parent, const char* name, int left, int top, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(left, top);
    label->adjustSize();
    return label;
}

// The maker's mark: a navy disc with a white "V".
QPixmap makerLogo() {
    QPixmap logo(kLogoSize, kLogoSize);
    // A new pixmap has undefined content, so it is cleared before the disc is drawn; the corners
    // outside the disc stay transparent.
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    // One pixel is left free on each side, so the smoothed edge of the disc is not clipped by the
    // pixmap.
    painter.drawEllipse(logo.rect().adjusted(1, 1, -1, -1));
    QFont font("Verdana");
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(logo.rect(), Qt::AlignCenter, "V");
    return logo;
}

}  // namespace

TFAbout::TFAbout(const ConfiguratorState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state) {
    setObjectName("TFAbout");
    applyWindowStyle(this);
    setWindowTitle("About...");

    image2_ = new QLabel(this);
    image2_->setObjectName("Image2");
    image2_->setGeometry(32, 24, kLogoSize, kLogoSize);
    image2_->setScaledContents(true);
    image2_->setPixmap(makerLogo());
    image2_->setCursor(Qt::PointingHandCursor);
    image2_->installEventFilter(this);

    QLabel* label1 = fixedLabel(this, "Label1", 128, 24, "Software Weaver ");
    QFont bold = label1->font();
    bold.setBold(true);
    label1->setFont(bold);
    // Bold text is wider than the text fixedLabel measured, hence the second fit.
    label1->adjustSize();
    label2_ = fixedLabel(this, "Label2", 128, 39, QString());
    fixedLabel(this, "Label6", 128, 62, "Software Code : ");
    label9_ = fixedLabel(this, "Label9", 240, 62, QString());
    fixedLabel(this, "Label3", 128, 77, "Version :");
    label10_ = fixedLabel(this, "Label10", 240, 77, QString());
    fixedLabel(this, "Label8", 128, 93, "Document Code :");
    label12_ = fixedLabel(this, "Label12", 240, 93, QString());

    // With the window 406 wide and a margin of 8, a host label 150 wide ends up at 406 - 8 - 150 =
    // 248, while one of up to 101 stays at 297.
    label4_ = fixedLabel(this, "Label4", 297, 131, qt(makerWebHost(state.workspace)));
    QPalette linkColour = label4_->palette();
    linkColour.setColor(QPalette::WindowText, QColor(0, 0, 128));
    label4_->setPalette(linkColour);
    label4_->setCursor(Qt::PointingHandCursor);
    label4_->installEventFilter(this);
    // A long host name is moved left rather than cut off at the window's edge.
    label4_->move(std::min(297, kClientSize.width() - 8 - label4_->width()), 131);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("LbButton1");
    ok->setGeometry(32, 115, 81, 25);
    ok->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the texts need no refill then.
    if (!event->spontaneous()) FormShow();
}

void TFAbout::FormShow() {
    const AboutIdentity& about = state_.record.about;
    label2_->setText(qt(state_.identity.productDescription));
    label9_->setText(qt(about.softwareCode));
    label10_->setText(qt(about.version));
    label12_->setText(qt(about.manualCode));
    for (QLabel* label : {label2_, label9_, label10_, label12_}) label->adjustSize();
    setFixedSize(kClientSize);
}

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == label4_ || watched == image2_) && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label4Click();
        // The release counts as handled and goes no further; other events take the normal path
        // below.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFAbout::Label4Click() {
    QDesktopServices::openUrl(
        QUrl(qt(productPageAddress(makerWebHost(state_.workspace), state_.identity))));
}

}  // namespace weaver
