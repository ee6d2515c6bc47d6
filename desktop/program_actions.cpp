#include "program_actions.h"

namespace kestrane {

ProgramActions::ProgramActions(QObject* parent)
    : QObject(parent),
      about(new QAction(tr("&About Kestrane..."), this)),
      currentMeridian(new QAction(tr("C&urrent Meridian"), this)),
      marsNow(new QAction(tr("Mars &Now..."), this)),
      help(new QAction(tr("&Help"), this)) {}

}  // namespace kestrane
