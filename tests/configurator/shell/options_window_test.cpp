/*
 * Drives the options window, first alone on a prepared state and then inside the whole
 * configurator, and checks what reaches the screen, the settings file and the browser. The
 * OptionsWindow tests replace the version check with a callback that answers at once, while the
 * Configurator tests build a ConfiguratorApp on a temporary folder and send its checks to loopback
 * servers. Widgets are found by object name and worked with simulated clicks. Files and settings
 * have to be in place before the app is built, and modal windows are worked from a timer callback
 * because the click that opens them does not return until they close.
 */
#include "configurator/shell/options_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <cstdlib>

#include "configurator/app/configurator_app.h"
#include "configurator/shell/version_check.h"
#include "configurator/variants/variant_registry.h"
#include "tests/configurator/shell/loopback_http_server.h"
#include "tests/support/fake_services.h"
#include "tests/support/qt_print.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/temp_dir.h"

namespace weaver {
namespace {

using testing::FakeServices;
using testing::LoopbackHttpServer;
using testing::readFile;
using testing::RecordingPrompter;
using testing::TempDir;
using testing::writeFile;

// Takes the place of the browser: records the addresses the windows ask the shell to open.
class BrowserStandIn : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its slot name, which is why this class needs Q_OBJECT and why the
    // moc output is included at the end. Only the http scheme is diverted.
    BrowserStandIn() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~BrowserStandIn() override { QDesktopServices::unsetUrlHandler("http"); }
    QStringList opened;

public slots:
    void open(const QUrl& address) { opened << address.toString(); }
};

// Points the maker's host at a test server while it lives.
class MakerHost {
public:
    // The variable belongs to the whole process. Keep one instance alive at a time, since the
    // destructor removes the variable instead of putting an earlier value back.
    explicit MakerHost(const std::string& hostAndPort) {
        setenv("WEAVER_MAKER_HOST", hostAndPort.c_str(), 1);
    }
    ~MakerHost() { unsetenv("WEAVER_MAKER_HOST"); }
};

// A blank line ends the headers and there is no length field, so the end of the connection marks
// the end of the body.
std::string answer(const std::string& body) {
    return "HTTP/1.0 200 OK\r\n\r\n" + body;
}

void writeBitmap(const std::filesystem::path& file) {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(qtPath(file), "BMP"));
}

template <typename T>
T* child(QWidget& window, const char* name) {
    // A missing widget is reported with its name, but the null pointer is still returned and the
    // callers here use it directly, so a misspelt name ends in a crash after the report.
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QString text(QWidget& window, const char* label) {
    return child<QLabel>(window, label)->text();
}
bool shown(QWidget& window, const char* name) {
    // isHidden() looks at the widget's own flag. isVisible() would also be false whenever a parent
    // window is not on screen.
    return !child<QWidget>(window, name)->isHidden();
}
void press(QWidget& window, const char* name) {
    child<QPushButton>(window, name)->click();
}

class OptionsWindow : public ::testing::Test {
protected:
    // The window member is constructed before this body runs, so it first sees the state ahead of
    // startUp(); the tests call open() only afterwards.
    OptionsWindow() : state(variantRecord(0), folder.path()) { state.startUp(); }
    std::filesystem::path languageDir() const { return state.workspace.languageDir; }

    TempDir folder;
    ConfiguratorState state;
    RecordingPrompter prompter;
    int languageChanges = 0;
    bool newer = false;
    // Declared last because it is given references to the state and the prompter and callbacks
    // that use the counters above. The version check answers inside the click, so these tests need
    // no waiting.
    TFSoftOptions window{state, prompter, [this] { ++languageChanges; },
                         [this](QObject&, const std::function<void(bool)>& done) { done(newer); }};
};

TEST_F(OptionsWindow, WithoutLanguageFilesEverySlotIsHiddenOnPageOneOfNone) {
    window.open();
    for (const char* slot : {"I_L1", "L_L1", "I_L6", "L_L6"}) EXPECT_FALSE(shown(window, slot));
    EXPECT_FALSE(shown(window, "Btn_Prev"));
    EXPECT_TRUE(shown(window, "Btn_Next"));
    EXPECT_EQ(text(window, "L_Page_Lang"), "Page 1 / 0");
    EXPECT_EQ(text(window, "L_Sel_Lang"), "Selected Language : English");
    // With no pages at all the next button is still visible, so pressing it must leave the page at
    // 1 and not move on to a page 2 that has no content.
    press(window, "Btn_Next");
    EXPECT_EQ(window.Show_Page(), 1);
    EXPECT_EQ(text(window, "L_Page_Lang"), "Page 1 / 0");
}

TEST_F(OptionsWindow, SevenLanguagesSortedWithoutCaseFillSixThenOne) {
    // The mixed case matters: sorting by byte value would put Bravo, Delta and Foxtrot ahead of
    // alpha. Seven names over six slots make two pages, six on the first and golf alone on the
    // second.
    for (const char* name : {"golf", "Delta", "alpha", "Foxtrot", "charlie", "echo", "Bravo"}) {
        writeFile(languageDir() / (std::string(name) + ".lng"), "STR0 = x\n");
    }
    // Not languages: a folder, another extension.
    std::filesystem::create_directory(languageDir() / "Hotel.lng");
    writeFile(languageDir() / "India.txt", "");
    writeBitmap(languageDir() / "Bravo.bmp");

    window.open();
    const char* names[] = {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6"};
    QStringList page1;
    for (const char* name : names) page1 << text(window, name);
    EXPECT_EQ(page1, (QStringList{"alpha", "Bravo", "charlie", "Delta", "echo", "Foxtrot"}));
    EXPECT_FALSE(shown(window, "I_L1")) << "no flag and no default flag";
    EXPECT_TRUE(shown(window, "I_L2"));
    EXPECT_FALSE(shown(window, "Btn_Prev"));
    EXPECT_TRUE(shown(window, "Btn_Next"));
    EXPECT_EQ(text(window, "L_Page_Lang"), "Page 1 / 2");

    // Written while the window is already open, so turning the page has to look for flag files
    // again. Golf has no bitmap of its own and falls back to this one.
    writeBitmap(languageDir() / "DefaultFlag.bmp");
    press(window, "Btn_Next");
    EXPECT_EQ(text(window, "L_L1"), "golf");
    EXPECT_TRUE(shown(window, "I_L1")) << "the default flag";
    for (const char* slot : {"L_L2", "I_L2", "L_L6", "I_L6"}) EXPECT_FALSE(shown(window, slot));
    EXPECT_FALSE(shown(window, "Btn_Next"));
    EXPECT_TRUE(shown(window, "Btn_Prev"));
    EXPECT_EQ(text(window, "L_Page_Lang"), "Page 2 / 2");
    // click() works on a hidden button as long as it is enabled, so the handler itself has to stop
    // at the last page.
    press(window, "Btn_Next");
    EXPECT_EQ(window.Show_Page(), 2);

    press(window, "Btn_Prev");
    EXPECT_EQ(text(window, "L_L6"), "Foxtrot");
    // Queues a refusal for the next question; the language and the change counter must then stay
    // as they were.
    prompter.answers = {false};
    QTest::mouseClick(child<QLabel>(window, "L_L6"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions,
              QStringList{"Do you want to change the Language from English to Foxtrot?"});
    EXPECT_EQ(window.Language_In_Use(), "English");
    EXPECT_EQ(languageChanges, 0);
}

TEST_F(OptionsWindow, TheUpdateSwitchFollowsTheInternetSwitchAndKeepsItsTick) {
    state.settings.enableInternet = true;
    state.settings.enableUpdate = true;
    window.open();
    QCheckBox* internet = child<QCheckBox>(window, "CB_En_Con");
    QCheckBox* update = child<QCheckBox>(window, "CB_Update");
    QPushButton* check = child<QPushButton>(window, "Btn_Check_Update");
    EXPECT_TRUE(internet->isChecked());
    EXPECT_TRUE(update->isEnabled() && update->isChecked());
    EXPECT_TRUE(check->isEnabled());

    // Turning internet off disables the update box but does not untick it, so the user's choice is
    // back when internet returns. The check button needs both switches on.
    internet->click();
    EXPECT_FALSE(update->isEnabled());
    EXPECT_TRUE(update->isChecked());
    EXPECT_FALSE(check->isEnabled());
    internet->click();
    update->click();
    EXPECT_TRUE(update->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    // This click restores the tick and the next one turns internet off. OK therefore meets a box
    // that is ticked but disabled, and must store the tick, not the enabled state.
    update->click();
    internet->click();

    press(window, "Btn_OK");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(state.settings.enableInternet);
    EXPECT_TRUE(state.settings.enableUpdate);
}

TEST_F(OptionsWindow, CheckAvailableUpdateShowsALinkToTheDownloadPageOrNoUpdate) {
    BrowserStandIn browser;
    state.settings.enableInternet = state.settings.enableUpdate = true;
    window.open();
    QLabel* link = child<QLabel>(window, "LL_Check_Update");
    EXPECT_TRUE(link->isHidden());

    newer = true;
    press(window, "Btn_Check_Update");
    EXPECT_FALSE(link->isHidden());
    EXPECT_TRUE(link->text().contains("New Version Available. Click Here for more Details"));
    const QString target = "http://www.velnor.example/home/download/download.asp#HD40510";
    EXPECT_TRUE(link->text().contains("href=\"" + target + "\"")) << link->text();
    // Emits the label's signal directly, because a simulated click would have to hit the exact
    // position of the link within the rendered text.
    QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, target));
    EXPECT_EQ(browser.opened, QStringList{target});

    newer = false;
    press(window, "Btn_Check_Update");
    EXPECT_EQ(link->text(), "No Update Available");
    EXPECT_FALSE(link->isHidden());

    // The link now holds the answer of the last check, so reopening shows whether an old result is
    // cleared away.
    window.close();
    window.open();
    EXPECT_TRUE(link->isHidden()) << "hidden again at every showing";
}

TEST_F(OptionsWindow, ListsLanguageFilesWhateverTheSuffixCaseAndReadOnlyOnes) {
    writeFile(languageDir() / "Zulu.LNG", "STR189 = Izinketho\n");
    writeFile(languageDir() / "Xhosa.lng", "STR189 = Ukhetho\n");
    // Dropping the owner's write permission makes the file read-only; listing and loading must ask
    // for read access alone.
    std::filesystem::permissions(languageDir() / "Xhosa.lng", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    window.open();
    EXPECT_EQ(text(window, "L_L1"), "Xhosa");
    EXPECT_EQ(text(window, "L_L2"), "Zulu");
    // No answer is queued here and the change still goes through, so the recording prompter agrees
    // by default.
    QTest::mouseClick(child<QLabel>(window, "L_L2"), Qt::LeftButton);
    EXPECT_EQ(languageChanges, 1);
    EXPECT_EQ(state.text(189), "Izinketho");
    QTest::mouseClick(child<QLabel>(window, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(state.text(189), "Ukhetho");
}

// The whole configurator, with a language file beside it.
class Configurator : public ::testing::Test {
protected:
    Configurator() {
        std::filesystem::create_directories(folder / "LANGUAGE");
        // The single byte \xB6 in STR193 is where the language name goes: picking Deutsch turns
        // the row into "Sprache : Deutsch". Rows left out of this file keep their English text,
        // which the tests use as well.
        writeFile(folder / "LANGUAGE" / "Deutsch.lng",
                  "STR13 = Kommunikation\nSTR24 = Neues Projekt\nSTR37 = Kommunikation setzen\n"
                  "STR189 = Optionen\nSTR193 = Sprache : \xB6\n");
    }
    void writeSettings(const Settings& settings) {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_EQ(saveSettings(settings, folder / "Weaver.xml"), "");
    }
    // Presses a main-window button that opens a modal window, and lets `drive` work the modal
    // window before the button's handler goes on.
    void pressWhileModal(ConfiguratorApp& app, const char* button, std::function<void()> drive) {
        // The timer has to be set before the click, since click() returns only when the modal
        // window closes. For the same reason `drive` must end by closing that window, or the test
        // hangs.
        QTimer::singleShot(0, std::move(drive));
        app.mainWindow().findChild<QAbstractButton*>(button)->click();
    }

    TempDir folder;
    RecordingPrompter prompter;
    FakeServices services;
};

TEST_F(Configurator, APickedLanguageSwitchesEveryWindowAtOnceAndCancelKeepsTheSetting) {
    writeSettings(Settings{});
    // Kept as raw text so that the later comparison shows that Cancel wrote nothing different, in
    // the language or in any other setting.
    const std::string settingsBefore = readFile(folder / "Weaver.xml");
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    TFParGen& parGen = *app.parGenWindow();
    TFSoftOptions& options = app.optionsWindow();

    pressWhileModal(app, "Btn_Opz", [&] {
        EXPECT_EQ(QApplication::activeModalWidget(), &options);
        QTest::mouseClick(child<QLabel>(options, "L_L1"), Qt::LeftButton);
        EXPECT_EQ(prompter.questions,
                  QStringList{"Do you want to change the Language from English to Deutsch?"});
        // Looked at while the options window is still open: the switch happens on the pick itself
        // and does not wait for OK.
        EXPECT_EQ(child<QPushButton>(app.mainWindow(), "Btn_Prm_Gen")->text(), "Kommunikation");
        EXPECT_EQ(app.newProjectDialog().windowTitle(), "Neues Projekt");
        EXPECT_EQ(parGen.windowTitle(), "Kommunikation setzen");
        EXPECT_EQ(options.windowTitle(), "Optionen");
        EXPECT_EQ(text(options, "L_Sel_Lang"), "Sprache : Deutsch");
        EXPECT_EQ(child<QPushButton>(options, "Btn_OK")->text(), "OK") << "rows not in the file";
        press(options, "Btn_Cancel");
    });
    EXPECT_FALSE(options.isVisible());
    EXPECT_EQ(parGen.windowTitle(), "Kommunikation setzen") << "the picked language stays in use";
    // The language in use and the language setting are separate. Cancel leaves Deutsch on screen
    // but the setting at English, and the setting is what gets saved.
    EXPECT_EQ(app.state().settings.language, "English");
    EXPECT_EQ(readFile(folder / "Weaver.xml"), settingsBefore);

    pressWhileModal(app, "Btn_Info", [&] {
        TFAbout& about = app.aboutBox();
        EXPECT_EQ(QApplication::activeModalWidget(), &about);
        EXPECT_EQ(about.windowTitle(), "About...");
        EXPECT_EQ(text(about, "Label1"), "Software Weaver ");
        EXPECT_EQ(text(about, "Label2"), "J1939 / Modbus Slave - Converter");
        EXPECT_EQ(text(about, "Label9"), "DA40510");
        EXPECT_EQ(text(about, "Label10"), "1.101");
        EXPECT_EQ(text(about, "Label12"), "MN40510");
        EXPECT_EQ(about.size(), QSize(406, 148));
        // Lives only inside this callback, so the http handler is removed again before the main
        // window continues.
        BrowserStandIn browser;
        QTest::mouseClick(child<QLabel>(about, "Label4"), Qt::LeftButton);
        QTest::mouseClick(child<QLabel>(about, "Image2"), Qt::LeftButton);
        const QString productPage = "http://www.velnor.example/HOME/default.asp?frompg=DA40510";
        EXPECT_EQ(browser.opened, (QStringList{productPage, productPage}));
        press(about, "LbButton1");
    });
    EXPECT_FALSE(app.aboutBox().isVisible());

    // Closing the program saves the setting it kept: still English.
    app.mainWindow().close();
    EXPECT_NE(readFile(folder / "Weaver.xml").find("<language>English</language>"),
              std::string::npos);
}

TEST_F(Configurator, ASettingInOtherLetterCaseFindsItsFileAndIsKept) {
    Settings settings;
    // The file is named Deutsch.lng, so it is found by ignoring case, yet the spelling in the
    // settings has to survive the save on closing.
    settings.language = "deutsch";
    writeSettings(settings);
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    EXPECT_EQ(child<QPushButton>(app.mainWindow(), "Btn_Prm_Gen")->text(), "Kommunikation");
    app.mainWindow().close();
    EXPECT_NE(readFile(folder / "Weaver.xml").find("<language>deutsch</language>"),
              std::string::npos);

    // Two files that differ only in case: neither is guessed at.
    writeFile(folder / "LANGUAGE" / "DEUTSCH.lng", "STR13 = Verbindung\n");
    // This needs a file system that tells case apart, so that both files exist. The setting
    // "deutsch" now matches two names and neither exactly, and the app falls back to English, in
    // its settings as well as on screen.
    ConfiguratorApp again(variantRecord(0), folder.path(), services.services(prompter));
    EXPECT_EQ(child<QPushButton>(again.mainWindow(), "Btn_Prm_Gen")->text(), "Set Communication");
    EXPECT_EQ(again.state().settings.language, "English");
}

TEST_F(Configurator, OkSavesTheSwitchesAndTheLanguageAndSetsTheTimer) {
    Settings settings;
    settings.enableInternet = settings.enableUpdate = true;
    writeSettings(settings);
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    EXPECT_TRUE(app.mainWindow().Timer_Update()->isActive());

    pressWhileModal(app, "Btn_Opz", [&] {
        TFSoftOptions& options = app.optionsWindow();
        QTest::mouseClick(child<QLabel>(options, "L_L1"), Qt::LeftButton);
        // Turns internet off and leaves the update tick alone, hence 0 and 1 in the saved file.
        // The timer needs both switches, so it must stop.
        child<QCheckBox>(options, "CB_En_Con")->click();
        press(options, "Btn_OK");
    });
    const std::string saved = readFile(folder / "Weaver.xml");
    EXPECT_NE(saved.find("<language>Deutsch</language>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<enable_internet>0</enable_internet>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<enable_update>1</enable_update>"), std::string::npos) << saved;
    EXPECT_FALSE(app.mainWindow().Timer_Update()->isActive());
}

TEST_F(Configurator, TimerUpdateAsksTheServiceAndShowsTheLinkThenRepeatsEveryTwoHours) {
    BrowserStandIn browser;
    // Version 1.102 is one step above the 1.101 that the about box shows for this variant, so the
    // answer counts as newer.
    LoopbackHttpServer server(answer("VER. 1.102"));
    MakerHost host(server.hostAndPort());
    Settings settings;
    settings.enableInternet = settings.enableUpdate = true;
    writeSettings(settings);
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    TFWeaverFirmWare& main = app.mainWindow();
    QTimer* timer = main.Timer_Update();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);

    // Calls the handler directly instead of waiting out the first interval of 60000 ms, one
    // minute. After an answer the interval becomes 7200000 ms, two hours.
    main.Timer_UpdateTimer();
    QLabel* link = main.LL_Update();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link->isHidden(); }, 15000));
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 2 * 60 * 60 * 1000);

    // Setting all texts anew must not lose the link or its target. The target carries the test
    // server's host, so it follows the same override as the request.
    main.Change_Language();
    const QString target =
        qt("http://" + server.hostAndPort() + "/home/download/download.asp#HD40510");
    EXPECT_TRUE(link->text().contains("href=\"" + target + "\"")) << link->text();
    EXPECT_TRUE(link->text().contains("New Version Available. Click Here for more Details"));
    QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, target));
    EXPECT_EQ(browser.opened, QStringList{target});

    // Changed in the settings directly, without the OK path that would stop the timer. The call
    // below still sends a second request, and the switch has to be respected when the timer would
    // be set again.
    app.state().settings.enableUpdate = false;
    main.Timer_UpdateTimer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 15000));
    // The server counts a request before the app has handled the reply, so give the reply time to
    // arrive before looking at the timer.
    QTest::qWait(100);
    EXPECT_FALSE(timer->isActive()) << "a switch turned off stops the repetition";
}

TEST_F(Configurator, TimerUpdateHidesTheLinkWhenTheServiceCannotBeReached) {
    // Nothing listens at this address, so the request fails.
    MakerHost host(LoopbackHttpServer::closedHostAndPort());
    Settings settings;
    settings.enableInternet = settings.enableUpdate = true;
    writeSettings(settings);
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    // Shown by hand first; otherwise the link could be hidden from the start and the check below
    // would prove nothing.
    app.mainWindow().LL_Update()->show();
    app.mainWindow().Timer_UpdateTimer();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return app.mainWindow().Timer_Update()->isActive(); }, 15000));
    EXPECT_TRUE(app.mainWindow().LL_Update()->isHidden());
    // A failed background check must not interrupt the user with a message.
    EXPECT_EQ(prompter.shown(), 0);
}

TEST_F(Configurator, TheOptionsWindowStaysResponsiveWhileTheServiceTakesFiveSeconds) {
    // The quick server reports the version already running, which leaves "No Update Available" in
    // the label. The slow one then has an old answer to replace.
    LoopbackHttpServer quick(answer("VER. 1.101"));
    LoopbackHttpServer slow(answer("VER. 1.102"), std::chrono::seconds(5));
    Settings settings;
    settings.enableInternet = settings.enableUpdate = true;
    writeSettings(settings);
    ConfiguratorApp app(variantRecord(0), folder.path(), services.services(prompter));
    TFSoftOptions& options = app.optionsWindow();
    options.open();
    QLabel* link = child<QLabel>(options, "LL_Check_Update");
    {
        // The inner scope ends this override before the next one begins. The app already exists by
        // now, so it has to look up the host at each check and not once at startup.
        MakerHost host(quick.hostAndPort());
        press(options, "Btn_Check_Update");
        EXPECT_TRUE(QTest::qWaitFor([&] { return link->text() == "No Update Available"; }, 15000));
    }

    MakerHost host(slow.hostAndPort());
    QElapsedTimer clock;
    clock.start();
    press(options, "Btn_Check_Update");
    // One second is far below the five the server waits, so a click that blocked on the reply
    // would fail here.
    EXPECT_LT(clock.elapsed(), 1000) << "the click waited for the answer";
    EXPECT_EQ(link->text(), "Checking for a newer version...") << "the old answer is cleared";
    EXPECT_FALSE(link->isHidden());

    // Events keep flowing while the server holds its answer back.
    qint64 lastTick = clock.elapsed();
    qint64 longestGap = 0;
    QTimer ticker;
    // Measures the longest pause between timer ticks. Ticks are due every 20 ms; a request that
    // blocked the event loop would leave a gap of nearly 5000 ms.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(20);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return link->text().contains("New Version Available"); }, 15000));
    // Shows that the answer really came from the slow server, with half a second of slack for
    // timing.
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_LT(longestGap, 1000);
    EXPECT_EQ(slow.requests().size(), 1u);
}

}  // namespace
}  // namespace weaver

#include "options_window_test.moc"
