# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
