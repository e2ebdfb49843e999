#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>

#include "common/ui/prompter.h"
#include "configurator/shell/lang_text.h"
#include "configurator/shell/version_check.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace weaver {

// TFSoftOptions, "Software Options": picks the user-interface language among the installed
// language files, and holds the two internet switches with a button that asks the maker's
// version service at once. OK stores the choices in the settings; the caller saves them.
class TFSoftOptions : public QDialog, public LanguageAware {
    Q_OBJECT
public:
    // `changeLanguage` refreshes the texts of every window (the main window's Change_Language);
    // `checkVersion` starts Check_Version against the maker's service.
    TFSoftOptions(ConfiguratorState& state, Prompter& prompter,
                  std::function<void()> changeLanguage, StartVersionCheck checkVersion,
                  QWidget* parent = nullptr);

    void Set_Lang() override;
    const QString& Language_In_Use() const { return languageInUse_; }
    int Show_Page() const { return showPage_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class UpdateAnswer { NotAsked, Checking, Newer, NoneNewer };

    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    void Btn_NextClick(bool forward);
    void LangClick(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();
    void showSelectedLanguage();
    void showUpdateAnswer();
    int pageCount() const;

    ConfiguratorState& state_;
    Prompter& prompter_;
    std::function<void()> changeLanguage_;
    StartVersionCheck checkVersion_;
    // The owner of the running version check; deleting it abandons the check.
    QPointer<QObject> runningCheck_;

    QStringList slLanguages_;
    int showPage_ = 1;
    QString languageInUse_;
    UpdateAnswer updateAnswer_ = UpdateAnswer::NotAsked;
    QString downloadPage_;

    QLabel* lSwDesc_;
    QTabWidget* pcOptions_;
    QWidget* tsLanguage_;
    QWidget* tsConOptions_;
    QLabel* lSelLang_;
    std::array<QLabel*, 6> slotPictures_{};
    std::array<QLabel*, 6> slotNames_{};
    QPushButton* btnPrev_;
    QLabel* lPageLang_;
    QPushButton* btnNext_;
    QCheckBox* cbEnCon_;
    QCheckBox* cbUpdate_;
    QPushButton* btnCheckUpdate_;
    QLabel* llCheckUpdate_;
    QPushButton* btnOk_;
    QPushButton* btnCancel_;
};

}  // namespace weaver
