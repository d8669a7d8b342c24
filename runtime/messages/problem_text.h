#pragma once
// The operator's words for what the engine and the database layer report as
// data: a refused import line, a value that does not fit its column, a row
// changed by another workstation, a failed statement, busy work. Every
// window words these the same way through here.
#include <string>

#include "runtime/db/db_error.h"
#include "runtime/db/file_guard.h"
#include "runtime/engine/problem.h"

namespace vandra::messages {

// The operator's words, without the driver's: those go to problemDetails.
std::string problemText(const engine::Problem& problem);
// The driver's words behind a problem, for a notice's details part (empty when none).
std::string problemDetails(const engine::Problem& problem);

// Why saving stopped because the database's files changed under the connection.
std::string fileFaultText(const FileFault& fault);

// The message of a connect to a database the program cannot work with.
std::string unsupportedDbmsText(const std::string& dbmsName);

// "正在存盘，请稍候。": the connection is held by work `work`.
std::string busyText(const std::string& work);

// The connection was lost and has been made afresh.
std::string reconnectedText();
// The database cannot be reached now (the program tries again at the next action).
std::string notConnectedText();
// The driver's own words for a failure, for the details part of a notice:
// "SQLSTATE 08001: …". Empty when there are none.
std::string driverDetails(const DbError& error);
// A new code another workstation has just stored.
std::string codeTakenText();
// A COMMIT the database refused: nothing of the work was stored.
std::string commitFailedText();
// A received certificate whose number an item table holds already.
std::string numberTakenText(const std::string& number);
// A received row whose INSERT or COMMIT failed: one line of the summary,
// with the first line of the driver's words (the summary lists many rows).
std::string rowInsertFailedText(const DbError& error);
std::string rowCommitFailedText(const DbError& error);
// A failed statement the program has no better words for.
std::string statementFailedText();

}  // namespace vandra::messages
