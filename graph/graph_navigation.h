#pragma once
// What the graph's buttons, keys and wheel do to the view: scrolling, time
// and value zoom, moving the graphs and the PD marks, the curve and graph
// switches, inversion and fitting.
#include <cstdint>

#include "graph/graph_model.h"

namespace kovaro {

// The commands of the buttons around the plot.
enum GraphButtonCommand : int {
    kBtnVoltUp = 312,
    kBtnVoltDown = 313,
    kBtnCurrUp = 314,
    kBtnCurrDown = 315,
    kBtnScrollLeft = 316,
    kBtnScrollRight = 317,
    kBtnTimeZoomIn = 318,
    kBtnTimeZoomOut = 319,
    kBtnCurrZoomIn = 320,
    kBtnCurrZoomOut = 321,
    kBtnVoltZoomIn = 322,
    kBtnVoltZoomOut = 323,
    kBtnVbusVolt = 324,
    kBtnVbusCurr = 325,
    kBtnCc1Volt = 326,
    kBtnCc1Curr = 327,
    kBtnCc2Volt = 328,
    kBtnCc2Curr = 329,
    kBtnVoltGraph = 339,
    kBtnCurrGraph = 340,
    kBtnVoltFit = 341,
    kBtnCurrFit = 342,
    kBtnTimeFit = 343,
    kBtnInvert = 344,
    kBtnWattGraph = 365,
    kBtnPdUp = 368,
    kBtnPdDown = 369,
    kBtnPdZoomIn = 370,
    kBtnPdZoomOut = 371,
    kBtnPdRow = 372,
};

// One eighth of the plot to the left (refused at the data's start) or right.
bool ScrollLeft(GraphModel& model);
bool ScrollRight(GraphModel& model);
// 120 % or 83.3 % of the time scale, held within its limits; the centre stays.
bool TimeZoom(GraphModel& model, bool in);
// Stretches a value graph by 1.2 about the plot's vertical centre. The scale
// stays within a range where every pixel computation stays finite.
bool ValueZoom(const GraphGeometry& g, float& scale, int32_t& offset, bool in);
// FitTime, then the value graphs that are on.
void FitAll(GraphModel& model);
// The fitting of the value graphs that are on.
void FitValueGraphs(GraphModel& model);

// Runs a button's command; false for an id that is no button's.
bool RunButtonCommand(GraphModel& model, int command);

}  // namespace kovaro
