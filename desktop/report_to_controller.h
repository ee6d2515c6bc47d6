#pragma once

namespace kestrane {

class AppController;
class QtDesktop;

// Hands what the desktop reports to the program's controller.
void ReportToController(QtDesktop& desktop, AppController& controller);

}  // namespace kestrane
