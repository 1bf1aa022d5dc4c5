# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The end-to-end runs of the real program, on one display a run:

    python3 -m pytest tests/e2e --kelmora=path/to/kelmora --kelmora-version=1.5 --display=weston \
        [--dragsource=path/to/dragsource]

The whole run goes into a network namespace of its own first, so that the
copies it starts meet neither a Kelmora the user runs nor another run's; where
none can be made, or the display cannot run here, the run ends as skipped
(status 77) and says why. Every test starts the program in a private folder
(home, runtime folder, logs) in a desktop session's buses; a failing test
shows the program's logs and the display's."""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

import pytest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import displays  # noqa: E402
import kelmora  # noqa: E402

SKIPPED = 77
OWN_BASETEMP = pytest.StashKey[str]()
BY_NAME = {display.name: display for display in displays.DISPLAYS}


def pytest_addoption(parser):
    group = parser.getgroup("kelmora")
    group.addoption("--kelmora", help="the program to run")
    group.addoption("--kelmora-version", dest="kelmora_version", help="the version of project()")
    group.addoption("--display", dest="kelmora_display", choices=sorted(BY_NAME), default="x11",
                    help="the display to run it on")
    group.addoption("--dragsource", help="tests/dragsource, the drops' source")
    group.addoption("--wm-class", default="kelmora",
                    help="the X11 class the desktop file names (StartupWMClass)")


def pytest_configure(config):
    config.addinivalue_line("markers", "only(display, reason): a scenario only that display can run")
    if config.getoption("kelmora") is None or config.getoption("help"):
        return
    # The paths given, whatever folder a test then works in.
    for option in ("kelmora", "dragsource"):
        if getattr(config.option, option):
            setattr(config.option, option, os.path.abspath(getattr(config.option, option)))
    if not os.environ.get("KELMORA_OWN_NET"):
        own_network_namespace(config)
    display = BY_NAME[config.getoption("kelmora_display")]
    why = display.unavailable()
    if why:
        pytest.exit(f"skipped: {display.name} cannot run here: {why}", returncode=SKIPPED)
    # The tests' folders in a private one, removed when the run ends.
    if not config.option.basetemp:
        config.option.basetemp = tempfile.mkdtemp(prefix="kelmora-e2e-")
        config.stash[OWN_BASETEMP] = config.option.basetemp


def pytest_unconfigure(config):
    folder = config.stash.get(OWN_BASETEMP, None)
    if folder:
        shutil.rmtree(folder, ignore_errors=True)


def own_network_namespace(config):
    """Runs the whole run again in a network namespace of its own: as root a
    plain one, otherwise (or where root may not make one) inside a user
    namespace that maps the user to itself, or else to root."""
    for way in (["--net"], ["--user", "--map-current-user", "--net"],
                ["--user", "--map-root-user", "--net"]):
        if shutil.which("unshare") and subprocess.run(["unshare", *way, "true"],
                                                      capture_output=True).returncode == 0:
            capture = config.pluginmanager.getplugin("capturemanager")
            if capture is not None:
                capture.stop_global_capturing()
            os.environ["KELMORA_OWN_NET"] = "1"
            sys.stdout.flush()
            sys.stderr.flush()
            os.execvp("unshare", ["unshare", *way, "--", sys.executable, *sys.orig_argv[1:]])
    pytest.exit("skipped: no network namespace of its own can be made here (it needs root or"
                " unprivileged user namespaces), and without one the program started here would"
                " meet a Kelmora this user runs", returncode=SKIPPED)


def pytest_collection_modifyitems(config, items):
    name = config.getoption("kelmora_display")
    # The displays' own tests (test_displays.py) run for this run's display.
    other = [item for item in items if getattr(item, "callspec", None) is not None and
             isinstance(item.callspec.params.get("display"), type) and
             item.callspec.params["display"].name != name]
    if other:
        config.hook.pytest_deselected(items=other)
        items[:] = [item for item in items if item not in other]
    for item in items:
        for only in item.iter_markers("only"):
            display, reason = only.args
            if display == "wayland" and BY_NAME[name].wayland or display == name:
                continue
            item.add_marker(pytest.mark.skip(reason=f"{name}: {reason}"))


@pytest.fixture(scope="session")
def version(pytestconfig):
    return pytestconfig.getoption("kelmora_version")


@pytest.fixture(scope="session")
def wm_class(pytestconfig):
    return pytestconfig.getoption("wm_class")


@pytest.fixture(scope="session")
def program(pytestconfig):
    return pathlib.Path(pytestconfig.getoption("kelmora")).resolve(strict=True)


@pytest.fixture(scope="session")
def display(pytestconfig, tmp_path_factory):
    shown = BY_NAME[pytestconfig.getoption("kelmora_display")](tmp_path_factory.mktemp("display"))
    with shown:
        yield shown


@pytest.fixture(scope="session")
def session(display, tmp_path_factory):
    os.environ["DISPLAY"] = display.x_display  # where the bus finds an X screen
    with kelmora.Session(tmp_path_factory.mktemp("session"), display.env) as buses:
        yield buses


@pytest.fixture
def folder(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    return tmp_path


@pytest.fixture
def started(request, folder, display, session):
    processes = kelmora.Started()
    yield processes
    processes.stop()


@pytest.fixture
def start(program, folder, display, session, started):
    """start(**options) — a start of the program in the test's folder, with
    a private home and runtime folder of its own (options: see Program)."""
    def starting(path=None, env=None, **options):
        private = kelmora.Program.private_env(folder)
        return kelmora.Program(path or program, folder, session, display, started,
                               env={**private, **(env or {})}, **options)
    return starting


@pytest.fixture
def opened(start, version):
    """opened(path) — a started program with that file open: its main window."""
    def opening(path, **options):
        running = start(**options)
        main = running.open_at_start(path, version)
        return running, main
    return opening


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    if report.when != "call" or not report.failed:
        return
    logs = []
    test_folder = item.funcargs.get("folder")
    if test_folder is not None:
        logs += sorted(pathlib.Path(test_folder).rglob("*.log"))
    shown = item.funcargs.get("display")
    if shown is not None and not isinstance(shown, type):
        logs += shown.logs
    buses = item.funcargs.get("session")
    if buses is not None:
        logs += buses.logs
    for log in logs:
        if log.exists() and log.stat().st_size:
            text = log.read_text(errors="replace")
            report.sections.append((f"log {log.name}", text[-20000:]))
