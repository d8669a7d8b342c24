#pragma once
// Stops the process in the middle of a unit of work, for the tests that kill
// it there. This program's own definitions of SQLPrepare, SQLExecute and
// SQLEndTran stand in front of the driver manager's (the program's libraries
// are linked statically, so their calls bind to these), pass every call on
// unchanged, and count the statements executed and the commits once armed.
// At the step chosen the process prints "paused <step> <the statement's
// start>" and waits, with everything before that step sent to the database
// and nothing after it, until the test kills it.
namespace vandra::test {

// Counts from the next statement executed or commit on: step 1 is the first.
// The process pauses just before step `stopAt`, or never when it is 0.
void pauseBeforeStep(int stopAt);

}  // namespace vandra::test
