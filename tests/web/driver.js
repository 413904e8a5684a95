// Plays the opening of a match in the page through its own input path and reports what it saw.
// Loaded before the game by the browser test's page; the case to run is in the page's address (?case=...).
(function () {
  "use strict";
  const params = new URLSearchParams(location.search);
  const mode = params.get("case") || "play";

  // Storage cases: the page's local storage misbehaves before the game ever touches it.
  if (mode === "storage-missing") {
    Object.defineProperty(window, "localStorage", {
      configurable: true,
      get() { throw new DOMException("The page may not store data", "SecurityError"); }
    });
  } else if (mode === "storage-full") {
    localStorage.clear();
    Storage.prototype.setItem = function () { throw new DOMException("Quota", "QuotaExceededError"); };
  } else if (mode === "storage-corrupt") {
    localStorage.clear();
    localStorage.setItem("ludo/prefs.json", "{\"version\": 1, \"ints\": {\"GoldKey\": ");
  } else if (mode === "no-wasm") {
    delete window.WebAssembly;
  } else if (mode === "match") {
    // One person (Yellow) against three computers, every animation at its quickest.
    localStorage.clear();
    const strings = {AnimSpeed: "Instant"};
    ["Yellow", "Blue", "Red", "Green"].forEach((color, i) => {
      strings["TableSeat" + (i + 1) + "Color"] = color;
      strings["TableSeat" + (i + 1) + "Player"] = i === 0 ? "Person" : "Computer";
      strings["TableSeat" + (i + 1) + "Level"] = "Normal";
    });
    localStorage.setItem("ludo/prefs.json", JSON.stringify({version: 1, ints: {TableSeats: 4, GoldKey: 5000},
                                                            floats: {}, strings: strings}));
  } else if (mode === "offline-visit") {
    // The second visit of the offline case: the network is gone, the worker serves the game.
  } else if (mode === "reload-continue") {
    // The second visit of the reload case: what the first one stored stays.
  } else {
    localStorage.clear();
    // A player who switched moving alone off: the sixes below wait for a pick, so pieces offer themselves.
    if (mode.startsWith("play") || mode === "reload")
      localStorage.setItem("ludo/prefs.json",
                           "{\"version\": 1, \"ints\": {}, \"floats\": {}, \"strings\": {\"AutoMove\": \"False\"}}");
  }

  const report = {mode: mode, steps: [], statusSeen: []};
  // What the loading line says while the files arrive: the page's own percentage, never raw byte counts.
  document.addEventListener("DOMContentLoaded", () => {
    const status = document.getElementById("status");
    if (!status) return;
    report.statusSeen.push(status.textContent);
    new MutationObserver(() => report.statusSeen.push(status.textContent))
        .observe(status, {childList: true, characterData: true, subtree: true});
  });
  const sleep = ms => new Promise(r => setTimeout(r, ms));
  const view = () => document.documentElement.getAttribute("data-view");
  const call = (name, ret, types, args) => Module.ccall(name, ret, types || [], args || []);
  const dump = () => JSON.parse(call("WebDump", "string"));
  const locate = path => {
    const at = call("WebLocate", "string", ["string"], [path]);
    return at ? at.split(" ").map(Number) : null;
  };
  async function until(what, test, ms) {
    const end = performance.now() + ms;
    while (performance.now() < end) {
      let ok = false;
      try { ok = test(); } catch (e) { ok = false; }
      if (ok) return true;
      await new Promise(r => requestAnimationFrame(() => r()));
    }
    throw new Error("timed out waiting for " + what);
  }
  // A finger's tap: down, then up two frames later, as the page's events deliver them.
  async function tap(path) {
    const at = locate(path);
    if (!at) throw new Error("nothing to tap at " + path);
    const canvas = document.getElementById("canvas");
    const init = {bubbles: true, cancelable: true, pointerId: 7, isPrimary: true, pointerType: "touch",
                  clientX: at[0] - window.scrollX, clientY: at[1] - window.scrollY, button: 0, buttons: 1};
    canvas.dispatchEvent(new PointerEvent("pointerdown", init));
    await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));
    canvas.dispatchEvent(new PointerEvent("pointerup", Object.assign({}, init, {buttons: 0})));
    report.steps.push("tap " + path);
  }
  // The music is the one long clip: its length says the browser decoded the page's compressed file.
  function musicSeconds() {
    const audio = window.Module && Module.audio;
    return audio ? Math.max(0, ...[...audio.buffers.values()].map(b => b.buffer ? b.buffer.duration : 0)) : 0;
  }
  async function send() {
    report.title = document.title;
    const canvas = document.getElementById("canvas");
    report.canvas = [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight, window.devicePixelRatio];
    const audio = window.Module && Module.audio;
    report.soundsDecoded = audio ? [...audio.buffers.values()].filter(b => b.buffer).length : 0;
    report.musicSeconds = musicSeconds();
    // The music comes after the start: when its fetch began, on the page's clock.
    const music = performance.getEntriesByType("resource").find(e => /music\.[0-9a-f]+\.mp3$/.test(e.name));
    report.musicFetchMs = music ? music.startTime : -1;
    report.downloads = performance.getEntriesByType("resource")
        .filter(e => /ludo\.([0-9a-f]+\.)?(js|wasm|data)$/.test(e.name)).map(e => [e.name.split("/").pop(), Math.round(e.responseEnd)]);
    report.view = view();
    report.storage = document.documentElement.getAttribute("data-storage");
    const notice = document.getElementById("notice");
    report.notice = notice && !notice.hidden ? notice.textContent : "";
    try {
      report.items = Object.keys(localStorage).sort().map(k => [k, localStorage.getItem(k)]);
    } catch (e) {
      report.items = null;  // no storage at all
    }
    await fetch("/report", {method: "POST", body: JSON.stringify(report)});
  }

  // A button is tappable once its view has finished opening: it then stays where it is.
  async function settled(path, ms) {
    let last = null, still = 0;
    await until(path + " to hold still", () => {
      const at = locate(path);
      const same = at && last && Math.abs(at[0] - last[0]) < 0.5 && Math.abs(at[1] - last[1]) < 0.5;
      still = same ? still + 1 : 0;
      last = at;
      return still >= 2;
    }, ms);
  }

  // Three seconds with nothing moving, once the page has come to rest (its pulses hold still four seconds after
  // the last input): the frames drawn, and marks for the test to read the browser's CPU time.
  async function still(name) {
    await sleep(4500);
    call("WebFrameTimes", "string");
    await fetch("/mark", {method: "PUT", body: name + "-start"});
    const from = performance.now();
    await sleep(3000);
    await fetch("/mark", {method: "PUT", body: name + "-end"});
    report[name + "Seconds"] = (performance.now() - from) / 1000;
    report[name] = JSON.parse(call("WebFrameTimes", "string"));
  }

  async function play() {
    if (mode === "no-wasm") {
      await until("a sentence instead of the game", () => view() === "failed", 5000);
      report.status = document.getElementById("status").textContent;
      return;
    }
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    report.runtimeMs = performance.now();
    await until("the home view", () => view() === "HomeView", 30000);
    report.homeViewMs = performance.now();
    report.homeViewFrame = dump().frame;
    report.startFrames = JSON.parse(call("WebFrameTimes", "string"));
    await settled("StartBtn", 5000);
    report.homeMs = performance.now();  // from the start of the page's navigation
    if (mode === "storage-missing") {
      // Said once, then it fades out of the way of the board.
      const notice = document.getElementById("notice");
      report.noticeSeen = notice && !notice.hidden ? notice.textContent : "";
      await until("the notice to fade", () => notice.hidden, 10000);
      report.noticeFaded = true;
    }
    if (!mode.startsWith("play")) return;
    // Idle on home: the page draws nothing while nothing moves.
    await still("idleHome");
    await typeName();
    await tap("StartBtn");
    await until("the game view", () => view() === "GameView", 5000);
    await until("the die to wait for a roll", () => { const d = dump(); return d.canRollDice && d.diceShown; }, 8000);
    await settled("Dice", 3000);
    // Sizes on the page: two ring cells 14 cells apart give the board's scale in CSS pixels.
    const a = locate("Board/Path/0"), b = locate("Board/Path/24");
    report.cellCss = a && b ? Math.hypot(b[0] - a[0], b[1] - a[1]) / 14 : 0;
    report.viewport = [window.innerWidth, window.innerHeight];
    await still("idleRoll");
    report.before = dump();
    if (!call("WebForceRoll", "number", ["number"], [6])) throw new Error("no match to roll in");
    await tap("Dice");
    await until("a piece to offer itself", () => dump().pieces.some(p => p.highlighted), 5000);
    report.after = dump();
    // A running match: pieces breathe, the die waits.
    call("WebFrameTimes", "string");
    await sleep(3000);
    report.frames = JSON.parse(call("WebFrameTimes", "string"));
    await new Promise(r => requestAnimationFrame(() => r()));
    report.png = document.getElementById("canvas").toDataURL("image/png");
    // The keyboard: Escape closes the pop-up on top, as its close button would.
    await settled("DetailsBtn", 3000);
    await tap("DetailsBtn");
    await until("the rules pop-up", () => view() === "DetailsPop", 5000);
    await settled("DetailsPop/Panel/CloseBtn", 3000);
    window.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true, cancelable: true}));
    await until("Escape to close the pop-up", () => view() === "GameView", 5000);
    report.escapeClosed = true;
    // A phone's back gesture: the pop-up on top closes, then the board asks to pause; the page stays.
    await settled("DetailsBtn", 3000);
    await tap("DetailsBtn");
    await until("the rules pop-up again", () => view() === "DetailsPop", 5000);
    await settled("DetailsPop/Panel/CloseBtn", 3000);
    history.back();
    await until("Back to close the pop-up", () => view() === "GameView", 5000);
    await sleep(300);
    history.back();
    await until("Back to ask to pause", () => view() === "PausePop", 5000);
    report.backGesture = location.pathname === "/test.html";
    await sleep(300);
    window.dispatchEvent(new KeyboardEvent("keydown", {key: "Escape", bubbles: true, cancelable: true}));
    await until("Escape to resume the match", () => view() === "GameView", 5000);
  }

  // A name typed in the table setup: the tap on the name field focuses the page's own input (what opens a phone's
  // keyboard), what the input holds reaches the field, Enter finishes, and the name is kept.
  async function typeName() {
    await settled("TableBtn", 3000);
    await tap("TableBtn");
    await until("the table setup", () => view() === "TablePop", 5000);
    await settled("TablePop/Panel/Seat1/NameBtn", 3000);
    await tap("TablePop/Panel/Seat1/NameBtn");
    await until("the page's input to take the focus", () => document.activeElement &&
                document.activeElement.tagName === "INPUT", 5000);
    report.nameFocus = true;
    const input = document.activeElement;
    input.value = "Zoë 李";
    input.dispatchEvent(new Event("input", {bubbles: true}));
    input.dispatchEvent(new KeyboardEvent("keydown", {key: "Enter", bubbles: true, cancelable: true}));
    await until("the typed name to be kept", () => dump().seats[0].name === "Zoë 李", 5000);
    report.nameKept = document.activeElement !== input;
    await tap("TablePop/Panel/CloseBtn");
    await until("the home view again", () => view() === "HomeView", 5000);
    await settled("StartBtn", 5000);
  }

  // A match under way, then the page reloaded at once (no quiet moment to save in): Continue brings the
  // same board back.
  async function reload() {
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    await until("the home view", () => view() === "HomeView", 30000);
    await settled("StartBtn", 5000);
    await tap("StartBtn");
    await until("the game view", () => view() === "GameView", 5000);
    const waitRoll = () => until("the die to wait for a person", () => {
      const d = dump();
      return d.canRollDice && d.diceShown;
    }, 20000);
    const board = () => dump().pieces.map(p => [p.name, p.step]);
    for (let turn = 0; turn < 4; ++turn) {
      await waitRoll();
      await settled("Dice", 3000);
      const before = board();
      call("WebForceRoll", "number", ["number"], [6]);
      await tap("Dice");
      await until("a piece to offer itself", () => dump().pieces.some(p => p.highlighted), 5000);
      const lit = dump().pieces.filter(p => p.highlighted);
      const piece = lit.find(p => p.step > 0) || lit[0];
      await tap(piece.name);
      await until("the piece to start its move", () => !dump().pieces.some(p => p.highlighted), 5000);
      if (turn === 3) {
        // Mid-move: the piece is still walking its six cells when the page goes.
        const expected = before.map(([name, step]) => [name, name === piece.name ? step + 6 : step]);
        sessionStorage.setItem("reload-board", JSON.stringify(expected));
      }
    }
    location.replace(location.pathname + "?case=reload-continue&seed=3");
    await new Promise(() => {});  // the page goes
  }

  async function reloaded() {
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    await until("the home view", () => view() === "HomeView", 30000);
    await settled("ContinueBtn", 5000);
    await tap("ContinueBtn");
    await until("the game view", () => view() === "GameView", 5000);
    await until("the board to be shown", () => dump().pieces.length > 0, 5000);
    report.board = dump().pieces.map(p => [p.name, p.step]);
    report.expected = JSON.parse(sessionStorage.getItem("reload-board") || "[]");
  }

  // A first visit leaves the game's files with the service worker; the second comes with no network.
  async function offline() {
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    await until("the home view", () => view() === "HomeView", 30000);
    if (!navigator.serviceWorker) throw new Error("no service workers in this browser");
    await navigator.serviceWorker.ready;
    await until("the worker to take the page", () => navigator.serviceWorker.controller, 10000);
    // The test's own page and script, fetched once through the worker, so that it keeps them too.
    await fetch(location.pathname);
    await fetch("/driver.js");
    await fetch("/mark", {method: "PUT", body: "go-offline"});
    location.replace(location.pathname + "?case=offline-visit&seed=3");
    await new Promise(() => {});
  }

  async function offlineVisit() {
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    await until("the home view", () => view() === "HomeView", 30000);
    await settled("StartBtn", 5000);
    report.controlled = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    // The music too, from the worker's cache.
    await until("the music to arrive", () => musicSeconds() >= 40, 15000);
  }

  // A real finger through the DevTools protocol (the test's server dispatches the touch), on a node's centre.
  async function touch(path) {
    const at = locate(path);
    if (!at) throw new Error("nothing to touch at " + path);
    const r = await fetch("/touch", {method: "PUT", body: JSON.stringify({x: at[0] - window.scrollX, y: at[1] - window.scrollY})});
    if (!r.ok) throw new Error("the touch was not dispatched: " + r.status);
    report.touches = (report.touches || 0) + 1;
  }

  // Turns the phone (the test's server tells the browser's emulated screen) and waits for the canvas to follow.
  // Done while the person is to pick a piece, so nothing moves: the board and its offer must come through whole.
  async function turn(wide) {
    const board = () => JSON.stringify(dump().pieces.map(p => [p.name, p.step, !!p.highlighted]));
    const before = board();
    const r = await fetch("/turn", {method: "PUT", body: JSON.stringify({wide: wide})});
    if (!r.ok) throw new Error("the phone was not turned: " + r.status);
    const canvas = document.getElementById("canvas");
    await until("the canvas to turn", () => (canvas.width > canvas.height) === wide, 5000);
    for (let i = 0; i < 3; ++i) await new Promise(r => requestAnimationFrame(() => r()));
    report.turns = report.turns || [];
    report.turns.push({wide: wide, canvas: [canvas.width, canvas.height], same: board() === before});
  }

  // A whole match upright, the person's every roll and move by touch, the computers playing their seats; the
  // phone is turned on its side for a few moves in the middle, and back.
  async function wholeMatch() {
    await until("the game to start", () => window.Module && Module.calledRun, 30000);
    await until("the home view", () => view() === "HomeView", 30000);
    await settled("StartBtn", 5000);
    await touch("StartBtn");
    await until("the game view", () => view() === "GameView", 5000);
    report.rolls = 0;
    report.moves = 0;
    const end = performance.now() + 240000;
    while (performance.now() < end) {
      const d = dump();
      if (d.gameState === "End" || view() === "SettlementPop") break;
      const mine = d.seatColor === "Yellow";
      const lit = d.pieces.filter(p => p.highlighted);
      if (mine && lit.length) {
        if (report.moves === 3 || report.moves === 6) await turn(report.moves === 3);
        await touch(dump().pieces.find(p => p.highlighted).name);
        report.moves++;
        await until("the piece to go", () => !dump().pieces.some(p => p.highlighted), 5000);
      } else if (mine && d.canRollDice && d.diceShown) {
        await settled("Dice", 3000);
        // At the Instant speed a six, a lone piece moving by itself and the next roll offered can all come
        // between two looks: the roll shows as the face, the board or the seat changed, or the die waiting.
        const rolled = () => { const d = dump(); return JSON.stringify([d.seat, d.pips, d.pieces.map(p => p.step)]); };
        const before = rolled();
        await touch("Dice");
        report.rolls++;
        await until("the roll", () => !dump().canRollDice || rolled() !== before, 5000);
      } else {
        await new Promise(r => requestAnimationFrame(() => r()));
      }
    }
    await until("the result", () => view() === "SettlementPop", 10000);
    const d = dump();
    report.homeByColor = {};
    d.pieces.forEach(p => { report.homeByColor[p.color] = (report.homeByColor[p.color] || 0) + (p.step === 57 ? 1 : 0); });
  }

  window.addEventListener("load", () => {
    if (mode === "match") {
      wholeMatch().catch(e => { report.error = String(e && e.message || e); }).finally(send);
      return;
    }
    if (mode === "offline") {
      offline().catch(e => { report.error = String(e && e.message || e); send(); });
      return;
    }
    if (mode === "offline-visit") {
      offlineVisit().catch(e => { report.error = String(e && e.message || e); }).finally(send);
      return;
    }
    if (mode === "reload") {
      reload().catch(e => { report.error = String(e && e.message || e); send(); });
      return;
    }
    if (mode === "reload-continue") {
      reloaded().catch(e => { report.error = String(e && e.message || e); }).finally(send);
      return;
    }
    play().catch(e => { report.error = String(e && e.message || e); }).finally(send);
  });
})();
