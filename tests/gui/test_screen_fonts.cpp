// The program maps the faces its windows ask for by itself: run here under a
// font configuration that knows the installed fonts but none of the system's
// aliases ("Arial" means nothing to it), the windows still get Liberation
// Sans for Arial, AR PL UKai for 楷体_GB2312, Noto Sans CJK SC for the
// Chinese in Latin faces, and a default face with narrow digits.
#include <QApplication>
#include <QDateTimeEdit>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QtTest>

#include "tests/support/gui.h"
#include "tests/support/scenes.h"
#include "tests/support/testdb.h"
#include "runtime/ui/screen.h"

using namespace vandra;

namespace {

QString resolved(const QFont& font) { return QFontInfo(font).family(); }

QFont face(const char* family, int points = 9) {
    QFont f(QString::fromUtf8(family));
    f.setPointSize(points);
    return f;
}

// The faces the glyphs of a text are drawn from, in lower case and sorted.
QStringList facesDrawing(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun& run : layout.glyphRuns())  // the family as the face names itself, in any case
        if (!faces.contains(run.rawFont().familyName().toLower())) faces << run.rawFont().familyName().toLower();
    faces.sort();
    return faces;
}

}  // namespace

class ScreenFontsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::ScriptedDialogs> dialogs;

private slots:
    void initTestCase() {
        // Without the program's mapping this configuration has no Arial.
        QVERIFY2(resolved(face("Arial")) != QStringLiteral("Liberation Sans"), qPrintable(resolved(face("Arial"))));
        ui::prepareScreen();
    }

    void askedFacesAreMappedByTheProgram_data() {
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("drawn");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("楷体_GB2312") << "楷体_GB2312" << "AR PL UKai CN";
        QTest::newRow("default dialog face") << ui::kDialogFace << "Liberation Sans";
    }
    void askedFacesAreMappedByTheProgram() {
        QFETCH(QString, asked);
        QFETCH(QString, drawn);
        QCOMPARE(resolved(face(asked.toUtf8().constData())), drawn);
    }

    void chineseInALatinFaceIsDrawnInTheChosenFace() {
        QCOMPARE(facesDrawing(QStringLiteral("番禺星光首饰厂"), face("Arial")).join('|'),
                 QStringLiteral("noto sans cjk sc"));
        QCOMPARE(facesDrawing(QStringLiteral("Pt950铂金"), face("Arial")).join('|'),
                 QStringLiteral("liberation sans|noto sans cjk sc"));
        QCOMPARE(facesDrawing(QStringLiteral("补充挂件类数据"), face("楷体_GB2312", 18)).join('|'),
                 QStringLiteral("ar pl ukai cn"));
    }

    // The pickers draw with the application's default face, whose digits are
    // as narrow as Arial's: a whole date in the width of the system's picker.
    void pickersDrawWithTheNarrowDigitDefaultFace() {
        test::connectFresh();
        dialogs = std::make_unique<test::ScriptedDialogs>();
        QWidget* window = test::scenes()[3].open(*dialogs);
        auto* edit = test::child<QWidget>(window, "uo_2")->findChild<QDateTimeEdit*>();
        QCOMPARE(resolved(edit->font()), QStringLiteral("Liberation Sans"));
        const QFontMetrics digits(edit->font());
        QCOMPARE(digits.horizontalAdvance(QStringLiteral("2026/12/12")),
                 QFontMetrics(face("Arial")).horizontalAdvance(QStringLiteral("2026/12/12")));
        window->close();
        dialogs.reset();
    }
};

// A font configuration with the installed fonts and none of the system's rules.
int main(int argc, char** argv) {
    QTemporaryDir config;
    QFile file(config.filePath(QStringLiteral("fonts.conf")));
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
               "  <dir>/usr/share/fonts</dir>\n  <cachedir>" + config.path().toUtf8() + "/cache</cachedir>\n"
               "</fontconfig>\n");
    file.close();
    qputenv("FONTCONFIG_FILE", file.fileName().toUtf8());
    QApplication app(argc, argv);
    ScreenFontsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_fonts.moc"
