#include "program_actions.h"

namespace kestrane {

ProgramActions::ProgramActions(QObject* parent)
    : QObject(parent),
      about(new QAction(tr("&About Kestrane..."), this)),
      currentMeridian(new QAction(tr("C&urrent Meridian"), this)),
      marsNow(new QAction(tr("Mars &Now..."), this)),
      logMoment(new QAction(tr("&Log This Moment..."), this)),
      observingLog(new QAction(tr("Observing Lo&g..."), this)),
      help(new QAction(tr("&Help"), this)) {}

}  // namespace kestrane
