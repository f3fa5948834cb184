// The page's side of the web frontend (declared in page.hpp): the canvas
// whose pixels are the screen's, the keyboard's events queued for the
// program, Web Audio for the tones, and the button that starts the program
// again. Nothing runs while the program waits but the cursor's blink.

mergeInto(LibraryManager.library, {
  $WavesynthPage: {
    canvas: null,
    context: null,
    image: null,      // the picture's pixels, as the canvas shows them
    pixels: null,     // the same, one 32-bit word a pixel
    palette: null,    // the 16 colours as such words
    colours: [],      // and as CSS colours
    events: [],       // keyboard events the program has not taken
    wake: null,       // resumes the program waiting for an event
    restart: null,    // resumes the program waiting for the button
    ended: false,
    cursor: null,     // {x, y, width, height, colour} while it blinks
    cursorShown: false,
    blinkTimer: 0,
    audio: null,
    tones: [],        // oscillators started or waiting to start
    toneEnds: 0,      // in the audio clock's seconds
    quietTimer: 0,

    // The largest whole number of device pixels a screen pixel that fits
    // the window, at least one, the picture centred on black.
    fit: function() {
      var page = WavesynthPage;
      var ratio = window.devicePixelRatio || 1;
      var width = page.canvas.width, height = page.canvas.height;
      var scale = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / width,
                                                  window.innerHeight * ratio / height)));
      page.canvas.style.width = (width * scale / ratio) + 'px';
      page.canvas.style.height = (height * scale / ratio) + 'px';
    },

    drawCursor: function(shown) {
      var page = WavesynthPage, c = page.cursor;
      if (!c) return;
      if (shown) {
        page.context.fillStyle = page.colours[c.colour];
        page.context.fillRect(c.x, c.y, c.width, c.height);
      } else {
        page.context.putImageData(page.image, 0, 0, c.x, c.y, c.width, c.height);
      }
      page.cursorShown = shown;
    },

    stopCursor: function() {
      var page = WavesynthPage;
      if (page.blinkTimer) clearInterval(page.blinkTimer);
      page.blinkTimer = 0;
      if (page.cursor && page.cursorShown) page.drawCursor(false);
      page.cursor = null;
    },

    queue: function(event) {
      var page = WavesynthPage;
      page.events.push(event);
      if (page.wake) {
        var wake = page.wake;
        page.wake = null;
        wake();
      }
    },

    // Browsers let a page sound only after a person has used it: the first
    // key opens the audio.
    openAudio: function() {
      var page = WavesynthPage;
      if (page.audio) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      try {
        page.audio = new Context();
      } catch (e) {
        return;
      }
      page.quiet();
    },

    // The audio clock runs only while there is something to hear.
    quiet: function() {
      var page = WavesynthPage;
      if (page.quietTimer) clearTimeout(page.quietTimer);
      page.quietTimer = 0;
      if (!page.audio) return;
      var left = page.toneEnds - page.audio.currentTime;
      if (left > 0 && page.audio.state === 'running') {
        page.quietTimer = setTimeout(page.quiet, left * 1000 + 100);
      } else if (page.audio.state === 'running') {
        page.audio.suspend();
      }
    },

    // A square wave from the audio clock's time at for that long; a
    // frequency the output cannot carry is silence of that length.
    tone: function(frequency, at, seconds) {
      var page = WavesynthPage, audio = page.audio;
      if (frequency > 0 && frequency < audio.sampleRate / 2 && seconds > 0) {
        var oscillator = audio.createOscillator();
        var gain = audio.createGain();
        oscillator.type = 'square';
        oscillator.frequency.value = frequency;
        gain.gain.value = 0.25;  // a square wave at full scale is harsh
        oscillator.connect(gain).connect(audio.destination);
        oscillator.start(at);
        oscillator.stop(at + seconds);
        oscillator.onended = function() {
          var i = page.tones.indexOf(oscillator);
          if (i >= 0) page.tones.splice(i, 1);
          gain.disconnect();
        };
        page.tones.push(oscillator);
      }
      page.toneEnds = at + seconds;
      if (audio.state !== 'running') audio.resume();
      if (page.quietTimer) clearTimeout(page.quietTimer);
      page.quietTimer = setTimeout(page.quiet, Math.max(0, page.toneEnds - audio.currentTime) * 1000 + 100);
    },
  },

  wavesynthPageStart__deps: ['$WavesynthPage'],
  wavesynthPageStart: function(paletteRgb) {
    var page = WavesynthPage;
    page.canvas = document.getElementById('screen');
    page.context = page.canvas.getContext('2d', {alpha: false});
    var words = new Uint32Array(16);
    var bytes = new Uint8Array(words.buffer);
    for (var i = 0; i < 16; ++i) {
      var r = HEAPU8[paletteRgb + 3 * i], g = HEAPU8[paletteRgb + 3 * i + 1],
          b = HEAPU8[paletteRgb + 3 * i + 2];
      bytes.set([r, g, b, 255], 4 * i);
      page.colours.push('rgb(' + r + ',' + g + ',' + b + ')');
    }
    page.palette = words;

    var modifiers = function(e) {
      return (e.shiftKey ? 8 : 0) | (e.ctrlKey ? 16 : 0) | (e.altKey ? 32 : 0) |
             (e.getModifierState && e.getModifierState('AltGraph') ? 64 : 0) |
             (e.repeat ? 128 : 0);
    };
    window.addEventListener('keydown', function(e) {
      if (page.ended) return;  // the button's keys
      // The system's own shortcuts; Ctrl+Shift+V pastes.
      if (e.metaKey || (e.ctrlKey && e.shiftKey && e.code === 'KeyV')) return;
      e.preventDefault();
      page.openAudio();
      page.queue({kind: 1 | modifiers(e), code: e.code || '', key: e.key || ''});
    });
    window.addEventListener('keyup', function(e) {
      if (page.ended || e.metaKey) return;
      e.preventDefault();
      page.queue({kind: 2 | modifiers(e), code: e.code || '', key: e.key || ''});
    });
    window.addEventListener('paste', function(e) {
      if (page.ended) return;
      e.preventDefault();
      var text = (e.clipboardData || window.clipboardData).getData('text') || '';
      for (var c of text.replace(/\r\n?/g, '\n')) {
        // A line break in pasted text is Enter.
        if (c === '\n') page.queue({kind: 1, code: 'Enter', key: 'Enter'});
        else page.queue({kind: 3, code: '', key: c});
      }
    });
    window.addEventListener('blur', function() { page.queue({kind: 4, code: '', key: ''}); });
    window.addEventListener('resize', page.fit);

    var button = document.getElementById('again');
    button.addEventListener('click', function() {
      if (!page.ended) return;
      page.ended = false;
      page.canvas.dataset.state = 'running';
      page.events = [];
      button.hidden = true;
      page.canvas.focus();
      if (page.restart) {
        var restart = page.restart;
        page.restart = null;
        restart();
      }
    });
    page.fit();
  },

  wavesynthShowPicture__deps: ['$WavesynthPage'],
  wavesynthShowPicture: function(pixels, width, height) {
    var page = WavesynthPage;
    page.stopCursor();
    if (!page.image || page.canvas.width !== width || page.canvas.height !== height) {
      page.canvas.width = width;
      page.canvas.height = height;
      page.image = page.context.createImageData(width, height);
      page.pixels = new Uint32Array(page.image.data.buffer);
      page.fit();
    }
    var from = HEAPU8.subarray(pixels, pixels + width * height);
    var to = page.pixels, palette = page.palette;
    for (var i = 0; i < from.length; ++i) to[i] = palette[from[i] & 15];
    page.context.putImageData(page.image, 0, 0);
  },

  wavesynthShowCursor__deps: ['$WavesynthPage'],
  wavesynthShowCursor: function(x, y, width, height, colourIndex) {
    var page = WavesynthPage;
    page.stopCursor();
    if (width <= 0 || !page.image) return;
    page.cursor = {x: x, y: y, width: width, height: height, colour: colourIndex & 15};
    page.drawCursor(true);
    // Shown and hidden in turn, about as a PC's display blinks it.
    page.blinkTimer = setInterval(function() { page.drawCursor(!page.cursorShown); }, 250);
  },

  wavesynthTakeEvent__deps: ['$WavesynthPage'],
  wavesynthTakeEvent: function(code, codeSize, key, keySize) {
    var page = WavesynthPage;
    var event = page.events.shift();
    if (!event) return 0;
    stringToUTF8(event.code, code, codeSize);
    stringToUTF8(event.key, key, keySize);
    return event.kind;
  },

  wavesynthWaitForEvent__deps: ['$WavesynthPage'],
  wavesynthWaitForEvent: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = WavesynthPage;
      if (page.events.length) return wakeUp();
      // The canvas tells whether the program waits for a key.
      page.canvas.dataset.state = 'waiting';
      page.wake = function() {
        page.canvas.dataset.state = 'running';
        wakeUp();
      };
    });
  },

  wavesynthStartTone__deps: ['$WavesynthPage'],
  wavesynthStartTone: function(frequencyHz, seconds) {
    var page = WavesynthPage;
    if (!page.audio) return;
    page.tones.forEach(function(oscillator) { oscillator.stop(); });
    page.tones = [];
    page.tone(frequencyHz, page.audio.currentTime, seconds);
  },

  wavesynthRingBell__deps: ['$WavesynthPage'],
  wavesynthRingBell: function(frequencyHz, seconds) {
    var page = WavesynthPage;
    if (!page.audio) return;
    page.tone(frequencyHz, Math.max(page.audio.currentTime, page.toneEnds), seconds);
  },

  wavesynthProgramEnded__deps: ['$WavesynthPage'],
  wavesynthProgramEnded: function(exitStatus) {
    var page = WavesynthPage;
    page.stopCursor();
    page.ended = true;
    page.canvas.dataset.state = 'ended';
    page.events = [];
    var button = document.getElementById('again');
    button.title = 'The program ended with exit status ' + exitStatus;
    button.hidden = false;
    button.focus();
  },

  wavesynthWaitForRestart__deps: ['$WavesynthPage'],
  wavesynthWaitForRestart: function() {
    return Asyncify.handleSleep(function(wakeUp) { WavesynthPage.restart = wakeUp; });
  },
});
