/*
 * Keeps the solver factory that all groups share; it is null until one is set, and setting
 * replaces it.
 */
#include "constraints/group/group_solver.h"

static ConstraintGroupSolver::Factory s_activeFactory = nullptr;

ConstraintGroupSolver::Factory ConstraintGroupSolver::activeFactory() { return s_activeFactory; }
void ConstraintGroupSolver::setActiveFactory(Factory factory) { s_activeFactory = factory; }

ConstraintGroupSolver::~ConstraintGroupSolver() = default;
