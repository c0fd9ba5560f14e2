// Member names: cp1252 in the file, Unicode on screen.
#pragma once

#include "teamdata.h"

#include <QString>

namespace teamGLOBAL {

// How every window, picture, report and table names member `member` (from 1)
// apart from their own name: "Teammitglied 2".
QString MemberCaption(int member);

// Whether this run keeps the members' names private: every usable record it
// reads (datafile's ReadUsableTeamFile and ReadUsableTeamRecord) then names
// each member by its caption ("Teammitglied 2") instead, so that no window,
// picture, report or table of the run can show a name. Off unless the run
// asks for it; a program that writes team files never does.
void SetNamesHidden(bool hidden);
bool NamesHidden();
// Every member's name in `team` replaced by its caption.
void HideNames(TTeamData &team);

// Reading: a length byte above 40 (damaged file) shows the first 40
// characters; nothing outside the name field is read.
QString MemberName(const TTeamMember &member);
// Whether `character` would act on the text around it rather than show as
// itself: a control character (C0, DEL, C1), a line or paragraph separator,
// or a formatting character (Unicode's Cf: the bidi embeddings, overrides
// and isolates, the direction marks, the zero-width characters, U+FEFF,
// the soft hyphen...).
bool ActsOnText(char32_t character);
// `text` as every output shows it (windows, pictures, report, table,
// terminal): each character that ActsOnText becomes U+FFFD, so that a name
// from a doctored file (or a file's own name) can neither steer a terminal
// (an ESC sequence), nor break a line or a table row, nor turn the text
// around it back to front (U+202E) or hide a part of it.
QString ShownText(const QString &text);
// The member's name as every output shows it: MemberName through ShownText.
QString ShownMemberName(const TTeamMember &member);
// A shown name, or "(ohne Namen)" where none was given, for the places
// that name members beside their caption.
QString NameOrNone(const QString &shownName);
// "Teammitglied 2 (Anna)", or "Teammitglied 2 (ohne Namen)".
QString CaptionWithName(int member, const QString &shownName);
// Writing: the name is cut to its first 40 characters. Characters cp1252
// cannot hold are left out rather than stored as a stand-in byte; the name
// field of the questionnaire refuses them before they get here.
void SetMemberName(TTeamMember &member, const QString &name);
// True when every character of `text` has a place in cp1252.
bool FitsCodePage(const QString &text);
// The first character of `text` that cp1252 cannot hold (a whole character,
// also where it takes two UTF-16 units, as an emoji does), or an empty
// string when every one fits.
QString FirstCharacterOutsideCodePage(const QString &text);
// Fails loudly (returns false) when this Qt cannot convert cp1252 at all.
bool CodePageAvailable();
// The programs' start-up check of the above: empty when the code page is
// available, otherwise the one line that tells the user why they cannot run.
QString CodePageProblem();

}  // namespace teamGLOBAL
