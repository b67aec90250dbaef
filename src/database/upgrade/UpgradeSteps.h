#pragma once

#include <QString>

#include <cstdint>

// The version steps of the schema ladder. The frame opens each version (transaction, exclusive
// database) and closes it (version raised, commit); a step runs the operations in between.
namespace database::upgrade {

// A step procedure reported failure: the frame shows it with the step code and rolls the version back.
struct StepFailed {
    QString stepCode;
    QString description; // empty when the failure came as a procedure's result
};

class StepContext {
public:
    explicit StepContext(QString dbName) : name(std::move(dbName)) {}
    const QString& dbName() const { return name; }
    // A step procedure's result: non-zero is the failure of the operation with this code.
    void check(const QString& stepCode, int16_t result);
    void requestMenuQueryRebuild() { rebuild = true; }
    bool menuQueryRebuildRequested() const { return rebuild; }
    QString stepCode; // the code the failure message shows for an error outside a tested result

private:
    QString name;
    bool rebuild = false;
};

// The operations of the step of `version` (1 to 37).
void runVersionStep(int version, StepContext& ctx);

} // namespace database::upgrade
