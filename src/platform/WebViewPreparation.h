#pragma once

// Must run before the QGuiApplication is made, in every program that shows the consumption
// view: the platform's web view is loaded only when the view is first shown, but QtWebEngine
// needs its OpenGL context shared from the start.
void prepareWebView();
