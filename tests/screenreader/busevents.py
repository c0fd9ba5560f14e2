"""What a screen reader receives from the programs over the AT-SPI bus.

The recorder listens for the same events that Orca's default script listens
for, so Qt's bridge sends exactly the traffic it sends when Orca runs (the
bridge sends only what somebody listens for). Import this module only once
the accessibility bus is up (desktop.Desktop): pyatspi connects on import.
"""

import collections
import time

import pyatspi
from gi.repository import GLib

# The events Orca's default script registers for (orca/scripts/default.py),
# without those of documents and the mouse.
SCREEN_READER_EVENTS = [
    "focus:",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:property-change:accessible-value",
    "object:text-caret-moved",
    "object:text-changed:delete",
    "object:text-changed:insert",
    "object:active-descendant-changed",
    "object:children-changed:add",
    "object:children-changed:remove",
    "object:state-changed:active",
    "object:state-changed:busy",
    "object:state-changed:focused",
    "object:state-changed:showing",
    "object:state-changed:checked",
    "object:state-changed:pressed",
    "object:state-changed:indeterminate",
    "object:state-changed:expanded",
    "object:state-changed:selected",
    "object:state-changed:sensitive",
    "object:text-attributes-changed",
    "object:text-selection-changed",
    "object:selection-changed",
    "object:value-changed",
    "object:column-reordered",
    "object:row-reordered",
    "window:activate",
    "window:deactivate",
    "window:create",
    "window:destroy",
]

# Events whose source a test looks at; for all others the type is counted,
# and asking the program for more would only slow the bus down.
DESCRIBED = ("object:state-changed:focused", "object:state-changed:checked", "object:text-changed:insert", "object:text-changed:delete",
             "object:property-change:accessible-description", "window:activate")


class Event:
    def __init__(self, event):
        self.time = time.monotonic()
        self.type = event.type
        self.detail1 = event.detail1
        self.name = None
        self.role = None
        self.description = None
        self.text = None
        if any(self.type.startswith(kind) for kind in DESCRIBED):
            self._describe(event)

    def _describe(self, event):
        try:
            self.name = event.source.name
            self.role = event.source.getRoleName()
            self.description = event.source.description
        except Exception:  # the object may be gone by now
            pass
        if self.type.startswith("object:text-changed"):
            self.text = event.any_data

    def __repr__(self):
        extra = " text=%r" % self.text if self.text is not None else ""
        return "%s %s %r detail1=%s%s" % (self.type, self.role, self.name, self.detail1, extra)


class Recorder:
    """Records every screen-reader event of the programs while it runs the
    bus's main loop."""

    def __init__(self, programs=("quillon", "verrant")):
        self.programs = set(programs)  # by their executables' names
        self.events = []
        self._context = GLib.MainContext.default()
        pyatspi.Registry.registerEventListener(self._record, *SCREEN_READER_EVENTS)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._record, *SCREEN_READER_EVENTS)

    def _record(self, event):
        app = None
        try:
            app = event.host_application.name
        except Exception:
            pass
        if app in self.programs:
            self.events.append(Event(event))

    def pump(self, seconds):
        """Lets the bus deliver events for this long."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if not self._context.iteration(False):
                time.sleep(0.005)

    def mark(self):
        """A point in the recording; events() after it."""
        return len(self.events)

    def since(self, mark):
        return self.events[mark:]

    def wait_for(self, predicate, timeout_s, what, mark=0):
        """Pumps until an event after `mark` fulfils `predicate`."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            for event in self.events[mark:]:
                if predicate(event):
                    return event
            self.pump(0.05)
        raise TimeoutError("no event for %s within %d s; last events: %s"
                           % (what, timeout_s, self.events[-5:]))

    def wait_quiet(self, quiet_s, timeout_s):
        """Pumps until no event came for `quiet_s` seconds."""
        deadline = time.monotonic() + timeout_s
        while time.monotonic() < deadline:
            count = len(self.events)
            self.pump(quiet_s)
            if len(self.events) == count:
                return
        raise TimeoutError("the programs did not fall quiet within %d s" % timeout_s)


def focus_events(events):
    return [e for e in events if e.type == "object:state-changed:focused" and e.detail1 == 1]


def counts(events):
    """Events by type, the most frequent first."""
    return collections.Counter(e.type for e in events).most_common()
