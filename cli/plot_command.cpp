// kovaro-cli plot: the graph of a record file as a PNG, painted by the same
// model and painter as the application's Graph pane, on an offscreen image.
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/font_description.h"
#include "capture/capture_store.h"
#include "commands.h"
#include "graph/qt/graph_image.h"
#include "load_capture.h"
#include "plot_options.h"
#include "terminal_status.h"

namespace kovaro::cli {
namespace {

// One line on stderr; the exit status of a failed plot.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "kovaro-cli: %s\n", message.c_str());
    return 1;
}

// The application's default graph font, so that the picture matches a fresh Graph pane.
QFont DefaultGraphFont()
{
    const FontDescription d = FontDescription::DefaultGraphFont();
    QFont font(QString::fromStdU16String(d.faceName));
    font.setPixelSize(std::abs(d.height));
    return font;
}

// Qt's notes about the session it starts in (a missing runtime folder, say)
// are no business of a plot; only its failures are told.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "kovaro-cli: %s\n", message.toLocal8Bit().constData());
}

// No display is needed: the offscreen platform paints into memory unless
// the caller chose a platform.
std::unique_ptr<QGuiApplication> StartGui()
{
    qInstallMessageHandler(QuietQtMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kovaro-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// The view window: the whole capture as a fresh pane fits it, or the asked
// part of it across the plot's width.
bool ApplyTimeRange(GraphModel& model, const PlotRequest& request)
{
    if (!request.from && !request.to)
        return true;
    GraphViewState& s = model.State();
    const int64_t from = request.from.value_or(s.dataFirst);
    const int64_t to = request.to.value_or(s.dataLast);
    if (from >= to) {
        Fail("--from must lie before --to (the capture runs from " + SecondsText(s.dataFirst) + " s to " +
             SecondsText(s.dataLast) + " s)");
        return false;
    }
    s.timeScale = float(double(model.Geometry().plotWidth) / double(to - from));
    model.CentreOn(from + (to - from) / 2);
    return true;
}

}  // namespace

int RunPlot(const PlotOptions& options)
{
    const std::optional<PlotRequest> request = ParsePlotOptions(options);
    if (!request)
        return 1;
    TerminalStatus status;
    CCaptureStore store(&status);
    if (!LoadRecordFile(store, options.path))
        return 1;

    const std::unique_ptr<QGuiApplication> gui = StartGui();
    GraphModel model;
    GraphViewState& s = model.State();
    s.showVoltGraph = request->volt;
    s.showCurrGraph = request->curr;
    s.showWattGraph = request->watt;
    s.showPdRow = request->pd;
    const QFont font = DefaultGraphFont();
    model.SetFontHeight(font.pixelSize());
    model.SetWindowSize(request->width, request->height);
    model.Attach(&store, options.reverseCurrent);
    if (!ApplyTimeRange(model, *request))
        return 1;

    QImage image(request->width, request->height, QImage::Format_RGB32);
    if (image.isNull())
        return Fail("cannot make an image of " + std::to_string(request->width) + "x" +
                    std::to_string(request->height) + " pixels");
    PaintGraphImage(model, image, font, nullptr);
    QImageWriter writer(QString::fromStdString(options.output), "png");
    if (!writer.write(image))
        return Fail("cannot write '" + options.output + "': " + writer.errorString().toStdString());
    std::printf("%s\n", options.output.c_str());
    return 0;
}

}  // namespace kovaro::cli
