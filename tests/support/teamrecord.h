// The one way tests build a team record: the bytes of a data file, put
// together by offsets rather than by the code under test. A test writes it
// to a file for a program to read, reads a written file back into it to look
// at the fields, or loads it as the record a window starts from.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <array>
#include <utility>

namespace teamGLOBAL {
struct TTeamData;
}  // namespace teamGLOBAL

namespace testsupport {

class TeamRecord {
public:
    // Count 0, no names, nothing done, every answer "not answered" (-1).
    TeamRecord();
    // The first bytes of a file as they are, however short or damaged.
    explicit TeamRecord(QByteArray bytes);

    TeamRecord &setCount(int count);
    TeamRecord &setAnswer(int member, int slot, qint32 value);
    TeamRecord &setAnswers(int member, const QList<int> &answers);  // slots 1..32 in order
    TeamRecord &setDone(int member, int done);
    TeamRecord &setName(int member, const QByteArray &cp1252);
    TeamRecord &setNameFromText(int member, const QString &name);  // every character must fit cp1252
    // Bytes without meaning (alignment), to see that they survive a round trip.
    TeamRecord &fillAlignment(char value);

    int count() const;
    qint32 answer(int member, int slot) const;
    int done(int member) const;
    QByteArray name(int member) const;
    int nameLength(int member) const;

    const QByteArray &bytes() const { return m_bytes; }
    bool writeTo(const QString &path) const;
    // The record as a program reads it, for functions that take the team.
    teamGLOBAL::TTeamData data() const;
    // Makes this record teamGLOBAL::teamData, as if a program had just read it.
    void load() const;

private:
    QByteArray m_bytes;
};

// The contents of a file, empty when it cannot be read.
QByteArray FileBytes(const QString &path);

// A whole record in which every byte differs from its neighbours, alignment
// bytes included, so that a shifted field or a lost byte shows.
QByteArray PatternRecord();
// teamGLOBAL::teamData as the bytes of a data file.
QByteArray TeamDataBytes();

// Answer lists for TeamRecord::setAnswers, one value per slot 1..32.
QList<int> AllAnswers(int value);
// Answers whose per-dimension sums are `sums` (Dauer, Nähe, Wechsel,
// Distanz; each 0..16); the rest of each dimension's slots say "eher nicht".
QList<int> AnswersWithSums(const std::array<int, 4> &sums);
// Everything unanswered except the given (slot, value) pairs.
QList<int> AnswersAt(const QList<std::pair<int, int>> &slotValues);

}  // namespace testsupport
