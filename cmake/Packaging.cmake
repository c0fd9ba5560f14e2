# Installation and Debian package; see the packaging issue.
