// How long the windows take to restore their settings at start-up and to save them at shutdown:
// three windows' geometry and both option sections, through a store file in a temporary folder
// on the same disk as the system's temporary files. Prints the median of several runs.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "settings/optionsstore.h"
#include "settings/regutl.h"
#include "settings/settingsstore.h"

using namespace orvinet;

namespace {

// A window without a screen: only the left edge keeps what is loaded into it, and the next run
// saves that value; the other setters drop theirs.
class BenchWindow : public WindowGeometry
{
public:
    explicit BenchWindow(QString name)
        : m_name(std::move(name))
    { }
    QString geometryName() const override { return m_name; }
    int geometryLeft() const override { return m_left; }
    int geometryTop() const override { return 40; }
    int geometryWidth() const override { return 600; }
    int geometryHeight() const override { return 480; }
    void setGeometryLeft(int value) override { m_left = value; }
    void setGeometryTop(int) override { }
    void setGeometryWidth(int) override { }
    void setGeometryHeight(int) override { }

private:
    QString m_name;
    int m_left = 100;
};

// Drops each loaded value, so the load time is spent in the store and not in filling controls.
class NullTarget : public OptionsTarget
{
public:
    void setOptionText(const OptionField&, const QString&) override { }
};

double milliseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// Takes a copy, so sorting leaves the caller's list in run order. Seven values give index 3, the
// true middle; an even count gives the upper of the two middle ones, and the list must not be
// empty, as there would be no element to return.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    setSettingsFilePathForTesting(folder.filePath(QStringLiteral("Dorlesk_Mivra.ini")));
    const QString key = QString::fromUtf16(SettingsKey);
    BenchWindow windows[] = { BenchWindow(QStringLiteral("formHTML")), BenchWindow(QStringLiteral("formLogViewer")),
        BenchWindow(QStringLiteral("formMain")) };
    MapOptionsSource options;
    options.set("HEADBlock", QString(2000, u'h'));
    options.set("ImgHTML", QStringLiteral("<HTML>\r\n<BODY>\r\n<!--**** IMAGE Insert ****-->\r\n</BODY>\r\n</HTML>"));

    // The first save meets a fresh folder and the later ones what earlier runs left there; the
    // median keeps that one different run from deciding the figure.
    const int runs = 7;
    std::vector<double> saves;
    std::vector<double> loads;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        RegMakeKey(key);
        for (auto& window : windows)
            SaveFormGeometry(window, key);
        // Each section is saved through a store of its own, while loading shares one. All three
        // stores live until the end of the turn, so the work of their destructors falls outside
        // both times.
        SettingsStore htmlStore;
        saveOptions(htmlStore, OptionSection::Html, options);
        SettingsStore mainStore;
        saveOptions(mainStore, OptionSection::Main, options);
        // Ends the save time and starts the load time, so nothing between the two goes uncounted.
        const auto saved = std::chrono::steady_clock::now();
        for (auto& window : windows)
            LoadFormGeometry(window, key);
        NullTarget target;
        SettingsStore loadStore;
        loadOptions(loadStore, OptionSection::Main, target);
        loadOptions(loadStore, OptionSection::Html, target);
        const auto loaded = std::chrono::steady_clock::now();
        saves.push_back(milliseconds(saved - start));
        loads.push_back(milliseconds(loaded - saved));
    }
    std::printf("store file: %s\n", qPrintable(settingsFilePath()));
    std::printf("shutdown save (3 geometries, both option sections, 51 values): median %.1f ms over %d runs\n",
        median(saves), runs);
    std::printf("start-up load (3 geometries, both option sections, 51 values): median %.1f ms over %d runs\n",
        median(loads), runs);
    return 0;
}
