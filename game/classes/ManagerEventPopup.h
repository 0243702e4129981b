#pragma once
// A news card: one manager event (or one of the client's own notices) on a modal panel that
// grows in at the centre and flies out to the right on NEXT.
//
// Cards come in runs. Make one card per item with (item, run length n, place i from 1), call
// create for i = n first and i = 1 last into the same parent, so card 1 lies on top. The card
// numbered n of n dispatches "AllManagerEvents_Completed" on broadcaster when its fly-out ends,
// just before it removes itself.
//
// Two runs can be up at once (the rating reward over the hub's news), and the event itself says
// nothing about which run ended. Give each run its own id and check it in the listener:
//
//     const long long run = ManagerEventPopup::NewRunId();
//     for (int i = n; i >= 1; --i) ManagerEventPopup(events[i - 1], n, i, run).create(layer);
//     done = Listener([run] { if (ManagerEventPopup::ClosingRunId() != run) return; ... });
//
// ClosingRunId() is published before the dispatch and holds while the listeners run; the run id
// is also the dispatch's first extra argument (a double). Cards made without a run id belong to
// run 0.
#include <memory>
#include <string>
#include <variant>

#include "engine/display/DisplayObject.h"
#include "game/libs/Records.h"

namespace game {

class ManagerEventPopup {
  public:
    // Client kinds: "Incentive_Rate" (the rating reward) and "CreateManagerDisabled" (no NEXT;
    // the card never closes).
    ManagerEventPopup(ManagerEvent event, int numberOfEvents, int currentIndex, long long runId = 0);
    ManagerEventPopup(std::string clientKind, int numberOfEvents, int currentIndex, long long runId = 0);

    // Builds the card into a new DisplayGroup, starts the fly-in and puts it into parent. The
    // card keeps itself alive in the display tree; this object may go out of scope afterwards.
    void create(const std::shared_ptr<eng::Group>& parent);

    // A fresh id for a run of cards, never 0.
    static long long NewRunId();
    // The run whose last card is dispatching "AllManagerEvents_Completed" right now; -1 outside
    // a dispatch.
    static long long ClosingRunId();
    // After a run of news cards up to highestShown has closed: those events count as read, and
    // the server is told 50 ms later, whatever screen the player is on by then.
    static void MarkNewsRead(long long highestShown);

    std::variant<ManagerEvent, std::string> EventRecord;  // a server event or a client kind
    int NumberOfEvents = 1;
    int CurrentIndex = 1;
    long long RunId = 0;
    std::shared_ptr<eng::Group> DisplayGroup;  // absent until create
};

// The month and day of a server date "YYYY-MM-DD...", as "Mar 05"; empty when the date is too
// short or its month or day are not numbers in range.
std::string NewsCardDate(const std::string& eventDate);

}  // namespace game
