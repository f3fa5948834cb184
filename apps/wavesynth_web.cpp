// wavesynth in a web page: the program on the page's canvas, for as long as
// the page is open.

#include "frontends/web/web_frontend.hpp"

int main() { wavesynth::runInBrowser(); }
