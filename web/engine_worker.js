// The engine's worker: the first message brings the canvas, handed over by the player page.
import {startEngine} from './engine.js';

self.onmessage = (event) => {
  self.onmessage = null;
  startEngine(self, event.data.canvas);
};
